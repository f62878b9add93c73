#pragma once
// Reading the PNG files people and our own saves most often make (8-bit RGB or RGBA, not interlaced,
// no colour key) straight into premultiplied pixels: one pass through zlib, no intermediate picture.
// Any other kind is left to the general reader.
#include "platform/picture/image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plakio::codecs {

struct PngDecoding {
    std::optional<Image> image;
    bool handled = false; // false: a kind of PNG (or a size) this reader leaves to another
    std::string error;    // why a handled file could not be decoded
};

// `maxPixels`: a larger picture is left to a reader that can scale it down.
PngDecoding decodePng(const Bytes& data, std::int64_t maxPixels);

// What a PNG's header says, of any kind of PNG, not only those decodePng reads.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colorType = 0;
    bool interlaced = false;
};
// The signature and the header chunk.
inline constexpr std::size_t kPngHeadBytes = 8 + 4 + 4 + 13 + 4;
// The empty end chunk.
inline constexpr std::size_t kPngEndBytes = 12;

// From a file's first kPngHeadBytes: the signature, then an IHDR chunk of the right length whose checksum
// matches, with a size of 1 to 2^31 - 1 pixels a side, a bit depth its colour type allows and the only
// compression and filter methods there are. Nothing otherwise; the pixels are not looked at, so a size
// is known without decoding.
std::optional<PngHeader> readPngHeader(std::span<const std::uint8_t> head);
// Whether a file's last kPngEndBytes are the IEND chunk, as in a file that was written to its end.
bool isPngEnd(std::span<const std::uint8_t> tail);

} // namespace plakio::codecs
