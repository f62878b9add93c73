#pragma once
// File helpers shared by the stores: whole-file reads, atomic writes, reads of a folder that came from
// elsewhere, and the check that a name taken from outside stays inside its directory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio {

using Bytes = std::vector<std::uint8_t>;

// Nothing when missing, unreadable, not a regular file, or larger than `maxBytes`. Never blocks on a
// special file (a FIFO, a device). Follows symbolic links: for files of our own, not for folders that
// came from elsewhere (see readFileInFolder).
std::optional<Bytes> readFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 512u << 20);
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 64u << 20);

// --- Files of a folder from elsewhere ---------------------------------------------------------------
// A project folder may come from anywhere. Its files are read only when they are regular files directly
// inside it: a symbolic link (which could lead anywhere on the machine), a FIFO (which would block the
// reader forever), a device or a directory is not a file of the folder.

enum class FileProblem {
    None,
    Missing,
    NotRegularFile, // a symbolic link, FIFO, socket, device or directory
    TooLarge,
    Unreadable,
};
// A phrase for messages: "is missing", "is not a regular file", "is too large", "could not be read".
const char* describe(FileProblem problem);

enum class EntryKind { Missing, RegularFile, Other };
// What `name` is directly inside `folder`, without following a symbolic link.
EntryKind entryKindInFolder(const std::filesystem::path& folder, std::string_view name);

// What tells one version of a file from another without reading it: which file it is (device and
// inode), its size and when its contents last changed. A file replaced or rewritten has another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file `name` directly inside `folder` (a link or anything else has none).
std::optional<FileStamp> stampOfFileInFolder(const std::filesystem::path& folder, std::string_view name);

// The whole of the regular file `name` directly inside `folder`, at most `maxBytes` long; `stamp`
// receives the stamp of the file that was read.
std::optional<Bytes> readFileInFolder(const std::filesystem::path& folder, std::string_view name,
                                      std::uintmax_t maxBytes, FileProblem* problem = nullptr,
                                      FileStamp* stamp = nullptr);

// A regular file directly inside a folder, open for reading parts of it where they are needed (a large
// picture decoded a part at a time as it is drawn). It keeps the file it opened, even if another takes
// its name meanwhile.
class FileReader {
public:
    static std::optional<FileReader> openInFolder(const std::filesystem::path& folder, std::string_view name,
                                                  FileProblem* problem = nullptr, FileStamp* stamp = nullptr);
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    std::uint64_t size() const { return size_; }
    // Exactly `bytes` bytes at `offset`, or false (past the end, or a failed read). Safe from several
    // threads at once.
    bool readAt(std::uint64_t offset, void* into, std::size_t bytes) const;

private:
    FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The first `headBytes` and the last `tailBytes` of such a file (fewer when it is shorter) and its size,
// without reading the rest.
struct FileEnds {
    Bytes head;
    Bytes tail;
    std::uintmax_t size = 0;
};
std::optional<FileEnds> readFileEndsInFolder(const std::filesystem::path& folder, std::string_view name,
                                             std::size_t headBytes, std::size_t tailBytes,
                                             FileProblem* problem = nullptr);

// The system's words for an error number ("No space left on device"), for messages that name the cause.
std::string systemReason(int error);

// Creates or empties `path` and writes `size` bytes into it: 0, or the system's error number of what failed.
int writeWholeFile(const std::filesystem::path& path, const void* data, std::size_t size);

// Writes beside the target, flushes to the disk and renames over it, so a reader sees the old file or
// the new one, never a torn one. False on any failure (the target is then unchanged).
bool writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);
inline bool writeFileAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
inline bool writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomically(path, text.data(), text.size());
}
// Where bytes go as they are made (by an encoder): a file being written, or memory.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    // Forgets everything written so far, for a writer that must start again; false when it cannot.
    virtual bool restart() = 0;
};

class BytesSink final : public ByteSink {
public:
    bool write(const std::uint8_t* data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    bool restart() override {
        bytes.clear();
        return true;
    }
    Bytes bytes;
};

class BackgroundFlush;

// writeFileAtomically for bytes that come piece by piece: they go into a file beside the target, which
// replaces the target at commit(). What is written is flushed every few megabytes on another thread as
// the pieces come, so the flush at the end has little left to wait for. Dropped without a commit, the
// file beside is removed.
class AtomicFileWriter final : public ByteSink {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the file beside could not be made; every write then fails too.
    bool isOpen() const { return fd_ >= 0; }
    // A write has failed (the disk is full, say); nothing written since counts.
    bool failed() const { return failed_; }
    bool write(const std::uint8_t* data, std::size_t size) override;
    bool restart() override;
    // Flushes to the disk and renames over the target. False on any failure (the target is then as it was).
    bool commit();
    // The system's error number of the first thing that failed (making the file, a write, the flush, the
    // rename); 0 while nothing has.
    int error() const { return error_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool failed_ = false;
    int error_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t flushAskedAt_ = 0;
    std::unique_ptr<BackgroundFlush> flush_;
};

// Flushes a directory's entries (renames, creations) to the disk.
bool syncDirectory(const std::filesystem::path& directory);

// A single path component that cannot leave its directory: not empty, not "." or "..", no separator,
// no NUL, at most 255 bytes.
bool isSafePathComponent(std::string_view name);

} // namespace plakio
