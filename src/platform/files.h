#pragma once
// File helpers shared by the stores: whole-file reads, atomic writes, reads of a folder that came from
// elsewhere, and the check that a name taken from outside stays inside its directory.
#include <cstdint>
#include <filesystem>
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

// The whole of the regular file `name` directly inside `folder`, at most `maxBytes` long.
std::optional<Bytes> readFileInFolder(const std::filesystem::path& folder, std::string_view name,
                                      std::uintmax_t maxBytes, FileProblem* problem = nullptr);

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

// Writes beside the target, flushes to the disk and renames over it, so a reader sees the old file or
// the new one, never a torn one. False on any failure (the target is then unchanged).
bool writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);
inline bool writeFileAtomically(const std::filesystem::path& path, const Bytes& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
inline bool writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomically(path, text.data(), text.size());
}
// Flushes a directory's entries (renames, creations) to the disk.
bool syncDirectory(const std::filesystem::path& directory);

// A single path component that cannot leave its directory: not empty, not "." or "..", no separator,
// no NUL, at most 255 bytes.
bool isSafePathComponent(std::string_view name);

} // namespace plakio
