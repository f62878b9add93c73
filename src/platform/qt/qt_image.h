#pragma once
// Conversions between the logic's bitmaps and Qt's. Both store 0xAARRGGBB premultiplied words, rows
// top to bottom, so a conversion is at most one copy.
#include "platform/color.h"
#include "platform/picture/image.h"

#include <QColor>
#include <QImage>

namespace plakio::qt {

// A read-only QImage over the pixels of `image`, without a copy. It must not outlive `image`.
QImage wrapImage(const Image& image);
// The same over `width` x `height` premultiplied words, `width` to a row.
QImage wrapPixels(const std::uint32_t* pixels, int width, int height);
// An independent QImage holding a copy of the pixels.
QImage toQImage(const Image& image);
// Any QImage, converted to premultiplied ARGB; `scale` is pixels per point.
Image fromQImage(const QImage& image, double scale = 1.0);
QColor toQColor(const Color& color);

} // namespace plakio::qt
