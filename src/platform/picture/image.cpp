/*
 * Pixel operations on premultiplied ARGB images, an image served as bands, fallback band writers
 * that gather the whole picture and encode it at once, and the rounding of a render's point size
 * to pixels.
 */
#include "platform/picture/image.h"


#include <algorithm>
#include <cmath>

namespace plakio {

Image Image::filled(int width, int height, std::uint32_t argb, double scale) {
    Image img;
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.scale = scale;
    img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), argb);
    return img;
}

void Image::flattenOnWhite() {
    for (std::uint32_t& p : pixels) {
        // Premultiplied: over white, each channel gains what the alpha leaves uncovered.
        const std::uint32_t inverse = 255 - (p >> 24);
        if (inverse == 0) continue;
        // With alpha 128 the inverse is 127, so a channel of 64 becomes 191; the min caps sums
        // past 255, which happen only when a component exceeds its alpha.
        const std::uint32_t r = std::min<std::uint32_t>(255, ((p >> 16) & 0xFF) + inverse);
        const std::uint32_t g = std::min<std::uint32_t>(255, ((p >> 8) & 0xFF) + inverse);
        const std::uint32_t b = std::min<std::uint32_t>(255, (p & 0xFF) + inverse);
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

Image Image::cropped(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    // Negative sizes become zero before adding and both corners are clipped, so a crop off the
    // image is empty: x = -5, w = 3 gives x0 = x1 = 0.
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

namespace plakio {

bool isOpaque(const Image& image) {
    // All pixels are ANDed together; the top byte stays 0xFF only if every alpha is 0xFF, and an
    // image with no pixels counts as opaque.
    std::uint32_t all = 0xFF000000u;
    for (std::uint32_t p : image.pixels)
        all &= p;
    return (all >> 24) == 0xFF;
}

ImageBands::ImageBands(const Image& image) : image_(image), opaque_(!image.isNull() && isOpaque(image)) {}

std::optional<Image> ImageBands::band(int firstRow, int rowCount) {
    // Rows outside the image, or none at all, give nothing rather than a clipped band.
    if (image_.isNull() || firstRow < 0 || rowCount <= 0 || firstRow + rowCount > image_.height)
        return std::nullopt;
    Image out;
    out.width = image_.width;
    out.height = rowCount;
    out.scale = image_.scale;
    const auto begin = image_.pixels.begin() + static_cast<std::ptrdiff_t>(firstRow) * image_.width;
    out.pixels.assign(begin, begin + static_cast<std::ptrdiff_t>(rowCount) * image_.width);
    return out;
}

namespace {

// Gathers every band of a source into one image.
std::optional<Image> wholePicture(BandSource& source) {
    if (source.width() <= 0 || source.height() <= 0) return std::nullopt;
    auto picture = source.band(0, source.height());
    // The picture is asked for as one band, and a source that returns other dimensions than it
    // reports is refused.
    if (!picture || picture->width != source.width() || picture->height != source.height()) return std::nullopt;
    return picture;
}

bool writeAll(ByteSink& sink, const std::optional<Bytes>& bytes) {
    // An empty encoding counts as failure.
    return bytes && !bytes->empty() && sink.write(bytes->data(), bytes->size());
}

} // namespace

bool ImageCodec::writePng(BandSource& source, ByteSink& sink) const {
    const auto picture = wholePicture(source);
    return picture && writeAll(sink, encodePng(*picture));
}

bool ImageCodec::writeJpeg(BandSource& source, double quality, ByteSink& sink) const {
    const auto picture = wholePicture(source);
    return picture && writeAll(sink, encodeJpeg(*picture, quality));
}

} // namespace plakio

namespace plakio {

namespace {
int pixelExtent(double points, double scale) {
    const double v = points * scale;
    // NaN fails v > 0, so NaN, zero, negative and infinite sizes all give 0.
    if (!(v > 0) || !std::isfinite(v)) return 0;
    // The cap keeps the cast to int from overflowing.
    if (v > 1e9) return 1'000'000'000;
    // The tolerance, relative to v, absorbs division error: 628 / 3 * 3 landing just above 628
    // still gives 628, while 628.5 gives 629.
    return std::max(0, static_cast<int>(std::ceil(v - 1e-6 * std::max(1.0, v))));
}
} // namespace

PixelExtent renderedPixelSize(Size points, const RenderOptions& options) {
    // A fixed pixel size replaces the scale, but only for something with a positive size in both
    // directions.
    if (options.pixelWidth > 0 && options.pixelHeight > 0) {
        if (!(points.width > 0 && points.height > 0)) return {};
        return {options.pixelWidth, options.pixelHeight};
    }
    const double scale = options.scale > 0 && std::isfinite(options.scale) ? options.scale : 1.0;
    return {pixelExtent(points.width, scale), pixelExtent(points.height, scale)};
}

} // namespace plakio
