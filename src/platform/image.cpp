/*
 * Builds solid bitmaps and cuts sub-images out of existing ones, each result keeping the source's
 * pixels-per-point scale and a pixel vector of exactly width times height words, row by row.
 */
#include "platform/image.h"

#include <algorithm>

namespace plakio {

Image Image::filled(int width, int height, std::uint32_t argb, double scale) {
    Image img;
    // Negative sizes become zero, so the result is a null image with no pixels.
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.scale = scale;
    img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), argb);
    return img;
}

Image Image::cropped(int x, int y, int w, int h) const {
    // Both corners are clamped to the image. For a 100-wide image, x 90 and w 20 give columns 90
    // to 100, ten wide; a negative w counts as zero, giving an empty crop.
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    const int x1 = std::clamp(x + std::max(0, w), 0, width), y1 = std::clamp(y + std::max(0, h), 0, height);
    Image out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.scale = scale;
    out.pixels.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = y0; row < y1; ++row) {
        const auto* begin = pixels.data() + static_cast<size_t>(row) * width;
        out.pixels.insert(out.pixels.end(), begin + x0, begin + x1);
    }
    return out;
}

} // namespace plakio
