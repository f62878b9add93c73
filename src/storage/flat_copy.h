#pragma once
// A project's pixel size is stored nowhere but as the size of its flat copy "flat.png". It is read from the
// PNG's header without decoding the picture, and a file whose header is damaged or that was cut short is
// refused: such a project would otherwise open as a canvas of nothing.
#include "platform/files.h"
#include "platform/geometry.h"

#include <filesystem>
#include <optional>

namespace plakio::storage {

// The width and height of a complete PNG: the signature, an IHDR chunk with a matching checksum and a
// valid colour type and bit depth, and the IEND chunk at the end. Nothing otherwise.
std::optional<Size> flatCopyPixelSize(const Bytes& file);
// The same from a file's first and last bytes (FileEnds of at least kFlatCopyHeadBytes and
// kFlatCopyTailBytes).
std::optional<Size> flatCopyPixelSize(const FileEnds& ends);
// Reads only the two ends of the file, and only when it is a regular file (see readFileInFolder).
std::optional<Size> flatCopyPixelSizeOfFile(const std::filesystem::path& path);

// Signature and header chunk; the empty end chunk.
inline constexpr std::size_t kFlatCopyHeadBytes = 8 + 4 + 4 + 13 + 4;
inline constexpr std::size_t kFlatCopyTailBytes = 12;

} // namespace plakio::storage
