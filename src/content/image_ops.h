#pragma once
// The pixel work of placing content: the trim rectangle of an image's opaque part, cutting an image to a
// rectangle, fitting a photo proportionally into a bitmap of the canvas's size, and resampling for
// thumbnails. Plain loops over premultiplied 0xAARRGGBB pixels; safe to run on any thread.
#include "platform/geometry.h"
#include "platform/picture/image.h"

#include <optional>

namespace plakio::content {

// The smallest rectangle, in pixels, that holds every pixel whose alpha is not 0. An image without any
// such pixel keeps its whole extent; an empty image gives an empty rectangle.
Rect cropRectForImage(const Image& image);

// The image's pixels inside the rectangle (in pixels, clipped to the image), as a new image of the same
// scale.
Image cropImage(const Image& image, const Rect& rect);

// The image resampled to exactly w x h pixels: averaged over each destination pixel's footprint when
// shrinking, interpolated linearly when enlarging. Keeps the source's scale.
Image resampleImage(const Image& image, int width, int height);

// The image drawn into a transparent bitmap of w x h pixels at scale 1, as large as fits without
// distortion: an image of exactly that size as it is; one that fills the width centred vertically; one
// that fills the height centred horizontally; one of the target's proportions at the origin. The margins
// stay transparent. The drawn rectangle is rounded to whole pixels, so its edges are crisp and the trim
// rectangle finds it exactly. Nothing (after logging "could not scale image") when the image or the
// target is empty.
std::optional<Image> imageByScalingProportionallyToSize(const Image& image, Size targetPixels);

// Where an image of `imageSize` lands when fitted into `box` without distortion: a landscape image
// keeps the box's full width, a portrait or square one its full height; centred in the box.
Rect fitInBox(Size imageSize, const Rect& box);

} // namespace plakio::content
