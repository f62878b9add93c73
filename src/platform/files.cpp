/*
 * Reads files whole, by their two ends or at offsets, and writes them either in place or through a
 * temporary file that is renamed over the target. Every function that opens a file to read goes
 * through openRegular, which refuses what fstat does not show as a regular file; the folder
 * readers also check the name first and refuse symbolic links. Problems go to an optional
 * FileProblem pointer. An AtomicFileWriter takes any number of writes, with restart to begin
 * again, then commit; if it is destroyed without a commit, it removes its temporary file.
 */
#include "platform/files.h"

#include "platform/background_flush.h"
#include "platform/large_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plakio {

namespace fs = std::filesystem;

namespace {

void setProblem(FileProblem* out, FileProblem problem) {
    if (out) *out = problem;
}

FileProblem problemOfErrno(int error) {
    // A path that does not exist, or that runs through something that is not a folder, is Missing;
    // any other error is Unreadable.
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

// Reads exactly `size` bytes at `offset`; false when the file ends early or a read fails.
bool readAt(int fd, std::uint8_t* out, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, offset);
        // Interrupted before anything was read, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before all the bytes came.
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// An open descriptor of a regular file, or -1. O_NONBLOCK: opening a FIFO must not wait for a writer
// (it is then refused by the fstat check); it changes nothing for a regular file.
int openRegular(int dirFd, const char* name, int extraFlags, struct stat* st, FileProblem* problem) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags);
    if (fd < 0) {
        // O_NOFOLLOW refuses a symbolic link with ELOOP.
        setProblem(problem, errno == ELOOP ? FileProblem::NotRegularFile : problemOfErrno(errno));
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        setProblem(problem, FileProblem::Unreadable);
        ::close(fd);
        return -1;
    }
    // Checked on the open descriptor, so the check holds for the very file that will be read.
    if (!S_ISREG(st->st_mode)) {
        setProblem(problem, FileProblem::NotRegularFile);
        ::close(fd);
        return -1;
    }
    return fd;
}

// `name` directly inside `folder`, opened without following a symbolic link and only when it is a
// regular file. The kind is checked before opening (so a device is never opened) and again after (in
// case the entry was swapped in between).
int openRegularInFolder(const fs::path& folder, std::string_view name, struct stat* st,
                        FileProblem* problem) {
    // A name that could reach outside the folder, or name the folder itself, is reported as
    // absent.
    if (!isSafePathComponent(name)) {
        setProblem(problem, FileProblem::Missing);
        return -1;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        setProblem(problem, problemOfErrno(errno));
        return -1;
    }
    const std::string entry(name);
    struct stat before {};
    int fd = -1;
    if (::fstatat(dirFd, entry.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        setProblem(problem, problemOfErrno(errno));
    else if (!S_ISREG(before.st_mode))
        setProblem(problem, FileProblem::NotRegularFile);
    else
        fd = openRegular(dirFd, entry.c_str(), O_NOFOLLOW, st, problem);
    ::close(dirFd);
    return fd;
}

std::optional<Bytes> readWhole(int fd, const struct stat& st, std::uintmax_t maxBytes, FileProblem* problem) {
    // The size from fstat is what gets read: if the file shrinks meanwhile the read fails as
    // Unreadable, and bytes added meanwhile are not read.
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        setProblem(problem, FileProblem::TooLarge);
        return std::nullopt;
    }
    Bytes out;
    resizeLarge(out, static_cast<std::size_t>(size));
    if (!readAt(fd, out.data(), out.size(), 0)) {
        setProblem(problem, FileProblem::Unreadable);
        return std::nullopt;
    }
    setProblem(problem, FileProblem::None);
    return out;
}

} // namespace

std::optional<Bytes> readFile(const fs::path& path, std::uintmax_t maxBytes) {
    struct stat st {};
    const int fd = openRegular(AT_FDCWD, path.c_str(), 0, &st, nullptr);
    if (fd < 0) return std::nullopt;
    auto bytes = readWhole(fd, st, maxBytes, nullptr);
    ::close(fd);
    return bytes;
}

const char* describe(FileProblem problem) {
    switch (problem) {
    case FileProblem::None:
        return "was read";
    case FileProblem::Missing:
        return "is missing";
    case FileProblem::NotRegularFile:
        return "is not a regular file";
    case FileProblem::TooLarge:
        return "is too large";
    case FileProblem::Unreadable:
        break;
    }
    return "could not be read";
}

EntryKind entryKindInFolder(const fs::path& folder, std::string_view name) {
    if (!isSafePathComponent(name)) return EntryKind::Missing;
    struct stat st {};
    // lstat does not follow a final link, so a symbolic link counts as Other even when it points
    // to a regular file.
    if (::lstat((folder / fs::path(std::string(name))).c_str(), &st) != 0) return EntryKind::Missing;
    return S_ISREG(st.st_mode) ? EntryKind::RegularFile : EntryKind::Other;
}

namespace {
FileStamp stampOf(const struct stat& st) {
    // The modification time is kept in nanoseconds: 2 s and 5 ns give 2000000005.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
} // namespace

std::optional<FileStamp> stampOfFileInFolder(const fs::path& folder, std::string_view name) {
    if (!isSafePathComponent(name)) return std::nullopt;
    struct stat st {};
    const std::string entry(name);
    // Looks the file up by path rather than through an open folder, with the same refusal of links
    // and non-regular files as the readers.
    if (::fstatat(AT_FDCWD, (folder / entry).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::optional<Bytes> readFileInFolder(const fs::path& folder, std::string_view name, std::uintmax_t maxBytes,
                                      FileProblem* problem, FileStamp* stamp) {
    struct stat st {};
    const int fd = openRegularInFolder(folder, name, &st, problem);
    if (fd < 0) return std::nullopt;
    auto bytes = readWhole(fd, st, maxBytes, problem);
    ::close(fd);
    // The stamp is of the descriptor the bytes came from, and it is written only on success.
    if (bytes && stamp) *stamp = stampOf(st);
    return bytes;
}

std::optional<FileReader> FileReader::openInFolder(const fs::path& folder, std::string_view name,
                                                  FileProblem* problem, FileStamp* stamp) {
    struct stat st {};
    const int fd = openRegularInFolder(folder, name, &st, problem);
    if (fd < 0) return std::nullopt;
    setProblem(problem, FileProblem::None);
    if (stamp) *stamp = stampOf(st);
    // The reader keeps the descriptor and the size at opening; readAt refuses ranges past that
    // size.
    return FileReader(fd, static_cast<std::uint64_t>(st.st_size));
}

FileReader::FileReader(FileReader&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
    if (this != &other) {
        // Closes its own descriptor before taking the other one; the self check keeps it from
        // closing the descriptor it is about to keep.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileReader::readAt(std::uint64_t offset, void* into, std::size_t bytes) const {
    // The offset is checked first so that size_ - offset cannot wrap: with size 100, a read of 20
    // bytes at offset 90 reaches past the end and is refused.
    if (fd_ < 0 || offset > size_ || bytes > size_ - offset) return false;
    return plakio::readAt(fd_, static_cast<std::uint8_t*>(into), bytes, static_cast<off_t>(offset));
}

std::optional<FileEnds> readFileEndsInFolder(const fs::path& folder, std::string_view name,
                                             std::size_t headBytes, std::size_t tailBytes,
                                             FileProblem* problem) {
    struct stat st {};
    const int fd = openRegularInFolder(folder, name, &st, problem);
    if (fd < 0) return std::nullopt;
    FileEnds ends;
    ends.size = static_cast<std::uintmax_t>(st.st_size);
    // Each end is clipped to the file, so in a file shorter than both they overlap: size 10 with
    // 16 asked each way reads all 10 bytes twice, the tail from offset 0.
    ends.head.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(headBytes, ends.size)));
    ends.tail.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(tailBytes, ends.size)));
    const bool ok =
        readAt(fd, ends.head.data(), ends.head.size(), 0) &&
        readAt(fd, ends.tail.data(), ends.tail.size(), static_cast<off_t>(ends.size - ends.tail.size()));
    ::close(fd);
    setProblem(problem, ok ? FileProblem::None : FileProblem::Unreadable);
    if (!ok) return std::nullopt;
    return ends;
}

std::optional<std::string> readTextFile(const fs::path& path, std::uintmax_t maxBytes) {
    auto bytes = readFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// Written data is flushed in steps of this size while more is coming.
constexpr std::uint64_t kFlushStep = 4u << 20;

bool writeAllTo(int fd, const std::uint8_t* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string systemReason(int error) {
    return std::system_category().message(error);
}

int writeWholeFile(const fs::path& path, const void* data, std::size_t size) {
    // Writes into the target in place after truncating it. It returns 0 or the errno of the first
    // step that failed; a close error counts only when the writes succeeded.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = writeAllTo(fd, static_cast<const std::uint8_t*>(data), size) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {
    // One generator per thread, seeded once, so writers on different threads do not share its
    // state.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    temp_ = target_;
    temp_ += ".tmp-" + std::to_string(rng() % 1000000000u);
    // O_EXCL fails rather than open an existing file, so a name already taken leaves the writer
    // with that errno, and every later call returns false.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = errno;
}

AtomicFileWriter::~AtomicFileWriter() {
    // The flush thread syncs fd_, so it is stopped and joined before the descriptor is closed.
    flush_.reset();
    // After commit, fd_ is -1 and the renamed file is left alone; otherwise the temporary file is
    // closed and removed.
    if (fd_ < 0) return;
    ::close(fd_);
    std::error_code ec;
    fs::remove(temp_, ec);
}

bool AtomicFileWriter::write(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (!writeAllTo(fd_, data, size)) {
        failed_ = true;
        error_ = errno;
        return false;
    }
    written_ += size;
    // A flush is asked for each time 4 MiB more has been written: with 1 MiB writes, after the
    // 4th, the 8th and so on; the flush thread is made on the first request.
    if (written_ - flushAskedAt_ >= kFlushStep) {
        if (!flush_) flush_ = std::make_unique<BackgroundFlush>(fd_);
        flush_->request();
        flushAskedAt_ = written_;
    }
    return true;
}

bool AtomicFileWriter::restart() {
    if (fd_ < 0) return false;
    // Empties the temporary file and rewinds it so the next write starts the contents anew; the
    // counters reset so flushes are spaced from there.
    failed_ = ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0;
    error_ = failed_ ? errno : 0;
    written_ = flushAskedAt_ = 0;
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_;
    // Keeps the first error, so a later step that also fails does not overwrite error_.
    auto fail = [&](int error) {
        if (ok && error_ == 0) error_ = error;
        ok = false;
    };
    if (flush_ && !flush_->finish()) fail(EIO); // the flush's own error is gone with its thread
    flush_.reset();
    if (ok && ::fsync(fd_) != 0) fail(errno);
    // Closed whether or not an earlier step failed.
    if (::close(fd_) != 0) fail(errno);
    // Set so the destructor neither closes the descriptor again nor removes what may now be the
    // target.
    fd_ = -1;
    // The rename replaces the target in one step; when it fails, the target keeps its old
    // contents.
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    if (!ok) {
        std::error_code ec;
        fs::remove(temp_, ec);
        return false;
    }
    // The folder is synced so that the rename itself lasts; a target with no folder part lies in
    // the current folder.
    syncDirectory(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
    return true;
}

bool writeFileAtomically(const fs::path& path, const void* data, std::size_t size) {
    AtomicFileWriter file(path);
    // commit is skipped when the write fails, and the writer's destructor then removes the
    // temporary file.
    return file.write(static_cast<const std::uint8_t*>(data), size) && file.commit();
}

bool isSafePathComponent(std::string_view name) {
    // Refuses what cannot name one entry of a folder: an empty name, one longer than 255 bytes,
    // "." or "..".
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

} // namespace plakio
