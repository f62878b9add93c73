/*
 * Converts between the logic's Image and Qt's QImage. Both use premultiplied ARGB words, so
 * wrapping shares the memory and every other conversion is one copy.
 */
#include "platform/qt/qt_image.h"

#include <algorithm>
#include <cstring>

namespace plakio::qt {

QImage wrapImage(const Image& image) {
    // A pixel vector shorter than width times height gives a null QImage instead of one reaching
    // past the vector's end.
    if (image.isNull() || image.pixels.size() < static_cast<size_t>(image.width) * image.height) return {};
    return wrapPixels(image.pixels.data(), image.width, image.height);
}

QImage wrapPixels(const std::uint32_t* pixels, int width, int height) {
    // The const constructor keeps the buffer read-only: Qt copies before any write.
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

QImage toQImage(const Image& image) {
    // copy() detaches the pixels, so the result may outlive `image`.
    return wrapImage(image).copy();
}

Image fromQImage(const QImage& source, double scale) {
    Image out;
    out.scale = scale;
    if (source.isNull()) return out;
    // Already premultiplied images are used as they are; any other format is converted first.
    const QImage img = source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // If the conversion fails, the Image comes back empty with only its scale set.
    if (img.isNull()) return out;
    out.width = img.width();
    out.height = img.height();
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width, img.constScanLine(y), rowBytes);
    return out;
}

QColor toQColor(const Color& c) {
    // Out-of-range components would make an invalid QColor; the platform clamps them when drawing.
    auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c.red()), unit(c.green()), unit(c.blue()), unit(c.alpha()));
}

} // namespace plakio::qt
