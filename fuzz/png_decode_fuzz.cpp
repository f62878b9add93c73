// Our PNG reader on any bytes: it reads, leaves the file to another reader, or refuses it with a reason;
// what it reads has the size its header gives, and writing that picture and reading it again gives the
// same pixels.
#include "platform/picture/codecs/png_decoder.h"
#include "platform/picture/codecs/png_encoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const plakio::Bytes bytes(data, data + size);
    // Small pictures only: a large claimed size is refused or left to the general reader either way.
    const plakio::codecs::PngDecoding d = plakio::codecs::decodePng(bytes, 1 << 20);
    if (!d.handled) return 0;
    if (d.image.has_value() == !d.error.empty()) std::abort();
    if (!d.image) return 0;
    const plakio::Image& image = *d.image;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
    for (std::uint32_t p : image.pixels) {
        const std::uint32_t a = p >> 24;
        if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) std::abort(); // premultiplied
    }
    const auto again = plakio::codecs::encodePng(image);
    if (!again) std::abort();
    const plakio::codecs::PngDecoding back = plakio::codecs::decodePng(*again, 1 << 20);
    if (!back.image || back.image->pixels != image.pixels) std::abort();
    return 0;
}
