#pragma once
// File helpers shared by the stores: whole-file reads, atomic writes, and the check that a name taken
// from outside stays inside its directory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio {

using Bytes = std::vector<std::uint8_t>;

// Nothing when missing, unreadable, not a regular file, or larger than `maxBytes`.
std::optional<Bytes> readFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 512u << 20);
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 64u << 20);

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
