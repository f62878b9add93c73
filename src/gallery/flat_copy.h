#pragma once
// A project's pixel size is stored nowhere but as the size of its flat copy "flat.png". The gallery reads
// it from the PNG's header without decoding the picture, and refuses a file whose header is damaged or
// that was cut short: such a project would otherwise open as a canvas of nothing.
#include "platform/files.h"
#include "platform/geometry.h"

#include <filesystem>
#include <optional>

namespace plakio::gallery {

// The width and height of a complete PNG: the signature, an IHDR chunk with a matching checksum and a
// valid colour type and bit depth, and the IEND chunk at the end. Nothing otherwise.
std::optional<Size> flatCopyPixelSize(const Bytes& file);
std::optional<Size> flatCopyPixelSizeOfFile(const std::filesystem::path& path);

} // namespace plakio::gallery
