#pragma once
// Reading the PNG files people and our own saves most often make (8-bit RGB or RGBA, not interlaced,
// no colour key) straight into premultiplied pixels: one pass through zlib, no intermediate picture.
// Any other kind is left to the general reader.
#include "platform/picture/image.h"

#include <string>

namespace plakio::codecs {

struct PngDecoding {
    std::optional<Image> image;
    bool handled = false; // false: a kind of PNG (or a size) this reader leaves to another
    std::string error;    // why a handled file could not be decoded
};

// `maxPixels`: a larger picture is left to a reader that can scale it down.
PngDecoding decodePng(const Bytes& data, std::int64_t maxPixels);

} // namespace plakio::codecs
