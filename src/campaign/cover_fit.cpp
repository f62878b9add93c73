/*
 * Computes the centred crop that gives a picture a box's aspect ratio, and coveringPicture applies
 * it. When the crop is the whole picture, the picture is returned uncut.
 */
#include "campaign/cover_fit.h"

#include <algorithm>
#include <cmath>

namespace plakio::campaign {

PixelRect coverCrop(int width, int height, Size box) {
    const PixelRect whole{0, 0, width, height};
    // A box side that is zero, negative, NaN or infinite, or an empty picture, gives the whole
    // picture.
    if (width <= 0 || height <= 0 || !(box.width > 0) || !(box.height > 0) || !std::isfinite(box.width) ||
        !std::isfinite(box.height))
        return whole;
    const double boxRatio = box.width / box.height;
    const double pictureRatio = static_cast<double>(width) / height;
    if (pictureRatio > boxRatio) {
        // Wider than the box: the full height, the middle of the width.
        const int w = std::clamp(static_cast<int>(std::lround(height * boxRatio)), 1, width);
        return {(width - w) / 2, 0, w, height};
    }
    const int h = std::clamp(static_cast<int>(std::lround(width / boxRatio)), 1, height);
    return {0, (height - h) / 2, width, h};
}

Image coveringPicture(const Image& picture, Size box) {
    const PixelRect crop = coverCrop(picture.width, picture.height, box);
    if (crop.width == picture.width && crop.height == picture.height) return picture;
    return picture.cropped(crop.x, crop.y, crop.width, crop.height);
}

} // namespace plakio::campaign
