#pragma once
// A picture fitted to cover a box: scaled to fill it and centred, the overflow cut off equally on both
// sides, so that it never shows bars and never looks stretched.
#include "platform/picture/image.h"

namespace plakio::campaign {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of a `width` x `height` picture that, stretched over a box of `box`'s proportions, covers it
// without distortion: the whole of one side, the middle of the other. The whole picture for an empty box.
PixelRect coverCrop(int width, int height, Size box);

// `picture` cut to cover `box` (a copy when nothing needs cutting).
Image coveringPicture(const Image& picture, Size box);

} // namespace plakio::campaign
