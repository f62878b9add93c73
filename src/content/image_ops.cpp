/*
 * Finds the box around an image's non-transparent pixels, crops to a rectangle, resamples, and
 * fits one size into another, all on 0xAARRGGBB pixels. Resampling is separable: `contributions`
 * builds, for one axis, each destination pixel's first source index, source count and weights.
 * `resampleImage` applies the horizontal table into a float buffer, then the vertical one, and
 * packs once at the end. `imageByScalingProportionallyToSize` computes an aspect-fit rectangle,
 * resamples the image to exactly that rectangle and copies it into a w x h bitmap. `fitInBox` does
 * the same centring in points, without pixels.
 */
#include "content/image_ops.h"

#include "platform/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plakio::content {

Rect cropRectForImage(const Image& image) {
    // A null image, or a pixel buffer shorter than width × height, is not scanned at all. Negative
    // dimensions clamp to 0.
    if (image.isNull() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return Rect::make(0, 0, std::max(0, image.width), std::max(0, image.height));
    // minX and minY start past the far edge so the first opaque pixel lowers them; maxX stays -1
    // until one is found.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            // The top byte is alpha. Only alpha 0 counts as empty, so a barely visible pixel with
            // alpha 1 still widens the box.
            if ((row[x] >> 24) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        // Rows are scanned top-down, so the latest row holding an opaque pixel is always the
        // largest y.
        maxY = y;
    }
    // No opaque pixel at all gives the whole image rather than an empty rectangle.
    if (maxX < 0) return Rect::make(0, 0, image.width, image.height);
    // Opaque pixels spanning x 3..7 and y 2..4 give the rectangle (3, 2, 5, 3).
    return Rect::make(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

Image cropImage(const Image& image, const Rect& rect) {
    const Rect r = rect.standardized();
    // The origin is floored and the size rounded half away from zero: origin 2.6 becomes 2, and
    // width 4.5 becomes 5.
    return image.cropped(static_cast<int>(std::floor(r.origin.x)), static_cast<int>(std::floor(r.origin.y)),
                         static_cast<int>(std::lround(r.size.width)),
                         static_cast<int>(std::lround(r.size.height)));
}

namespace {

using Pixel = std::array<float, 4>; // a, r, g, b (premultiplied)

Pixel unpack(std::uint32_t p) {
    return {static_cast<float>(p >> 24), static_cast<float>((p >> 16) & 0xFF),
            static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF)};
}

std::uint32_t pack(const Pixel& p) {
    // Weighted sums can land a hair outside 0..255 through float error, so values are rounded and
    // then clamped.
    const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    const std::uint32_t a = channel(p[0]);
    // Rounding must not leave a colour brighter than its alpha.
    const std::uint32_t r = std::min(a, channel(p[1])), g = std::min(a, channel(p[2])),
                        b = std::min(a, channel(p[3]));
    // Repacks in the same alpha, red, green, blue order that `unpack` reads.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// For every destination index along one axis, the source indices and weights that make it.
struct Contributions {
    // Index of the first source pixel for each destination index.
    std::vector<int> first;
    // How many consecutive source pixels contribute, at most `maxCount`.
    std::vector<int> count;
    // Entries past `count` stay 0 and are never read.
    std::vector<float> weights; // `maxCount` per destination index
    int maxCount = 0;
};

Contributions contributions(int sourceLength, int destinationLength) {
    Contributions c;
    c.first.resize(static_cast<std::size_t>(destinationLength));
    c.count.resize(static_cast<std::size_t>(destinationLength));
    // Source pixels per destination pixel: above 1 the axis shrinks, 1 or below it enlarges or
    // keeps its size.
    const double step = static_cast<double>(sourceLength) / destinationLength;
    if (step > 1) {
        // Shrinking: the average over the destination pixel's footprint, partial pixels weighted by overlap.
        c.maxCount = static_cast<int>(std::ceil(step)) + 1;
        // A footprint `step` pixels wide that starts at a fractional position can touch ceil(step)
        // + 1 source pixels, hence the row stride.
        c.weights.assign(static_cast<std::size_t>(destinationLength * c.maxCount), 0.0f);
        for (int i = 0; i < destinationLength; ++i) {
            // The end is capped at sourceLength so float error on the last destination pixel
            // cannot reach past the source.
            const double from = i * step, to = std::min<double>(sourceLength, (i + 1) * step);
            const int lo = static_cast<int>(std::floor(from));
            const int hi = std::min(sourceLength, static_cast<int>(std::ceil(to)));
            c.first[static_cast<std::size_t>(i)] = lo;
            // Capping at maxCount keeps every weight write inside this index's row. Because hi ≤
            // sourceLength, first + count never passes the end of the source.
            c.count[static_cast<std::size_t>(i)] = std::min(hi - lo, c.maxCount);
            for (int k = 0; k < c.count[static_cast<std::size_t>(i)]; ++k) {
                // The weight is the overlap of source pixel [lo+k, lo+k+1) with the footprint,
                // divided by the footprint width, so the weights sum to 1. Example: 5 → 2 gives
                // step 2.5. Index 0 covers 0..2.5, weighting pixels 0, 1 and 2 as 0.4, 0.4 and
                // 0.2. Index 1 weights pixels 2, 3 and 4 as 0.2, 0.4 and 0.4.
                const double overlap =
                    std::min(to, lo + k + 1.0) - std::max(from, static_cast<double>(lo + k));
                c.weights[static_cast<std::size_t>(i * c.maxCount + k)] =
                    static_cast<float>(overlap / (to - from));
            }
        }
    } else {
        // Enlarging (or the same size): linear interpolation between the two nearest source pixels.
        c.maxCount = 2;
        c.weights.assign(static_cast<std::size_t>(destinationLength * 2), 0.0f);
        for (int i = 0; i < destinationLength; ++i) {
            // Maps the destination pixel centre back onto source pixel centres, clamped so the
            // edges repeat. Example: 2 → 4 gives step 0.5, so x is -0.25 (clamped to 0), 0.25,
            // 0.75, then 1.25 (clamped to 1).
            const double x = std::clamp((i + 0.5) * step - 0.5, 0.0, sourceLength - 1.0);
            const int lo = static_cast<int>(std::floor(x));
            // At the last source pixel hi equals lo, so one pixel contributes with weight 1.
            const int hi = std::min(lo + 1, sourceLength - 1);
            // t is the distance toward hi. For x = 0.25 the weights are 0.75 on pixel 0 and 0.25
            // on pixel 1.
            const auto t = static_cast<float>(x - lo);
            c.first[static_cast<std::size_t>(i)] = lo;
            c.count[static_cast<std::size_t>(i)] = hi > lo ? 2 : 1;
            c.weights[static_cast<std::size_t>(i * 2)] = hi > lo ? 1.0f - t : 1.0f;
            c.weights[static_cast<std::size_t>(i * 2 + 1)] = hi > lo ? t : 0.0f;
        }
    }
    return c;
}

} // namespace

Image resampleImage(const Image& image, int width, int height) {
    Image out;
    out.scale = image.scale;
    // Even an empty result carries the source's scale.
    if (image.isNull() || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    // At the same size the pixels are copied unfiltered, so no rounding is applied.
    if (width == image.width && height == image.height) {
        out.pixels = image.pixels;
        return out;
    }
    // Each table is built once per axis and shared by every row or column.
    const Contributions across = contributions(image.width, width);
    const Contributions down = contributions(image.height, height);

    // Across first, into a buffer of source rows by destination columns.
    std::vector<Pixel> rows(static_cast<std::size_t>(image.height) * width);
    // The horizontal pass keeps float sums, so values are rounded only once, in the vertical pass.
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        Pixel* target = rows.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            Pixel sum{};
            const int first = across.first[static_cast<std::size_t>(x)];
            for (int k = 0; k < across.count[static_cast<std::size_t>(x)]; ++k) {
                const float w = across.weights[static_cast<std::size_t>(x * across.maxCount + k)];
                const Pixel p = unpack(source[first + k]);
                for (std::size_t ch = 0; ch < 4; ++ch)
                    sum[ch] += w * p[ch];
            }
            target[x] = sum;
        }
    }
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int first = down.first[static_cast<std::size_t>(y)];
        std::uint32_t* target = out.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            Pixel sum{};
            for (int k = 0; k < down.count[static_cast<std::size_t>(y)]; ++k) {
                const float w = down.weights[static_cast<std::size_t>(y * down.maxCount + k)];
                // Row first + k of the intermediate buffer, column x.
                const Pixel& p = rows[static_cast<std::size_t>(first + k) * width + x];
                for (std::size_t ch = 0; ch < 4; ++ch)
                    sum[ch] += w * p[ch];
            }
            // Packing rounds, clamps each colour channel to the alpha, and restores the packed
            // layout.
            target[x] = pack(sum);
        }
    }
    return out;
}

std::optional<Image> imageByScalingProportionallyToSize(const Image& image, Size targetPixels) {
    // The target is rounded to whole pixels, so 99.6 becomes 100.
    const int w = static_cast<int>(std::lround(targetPixels.width));
    const int h = static_cast<int>(std::lround(targetPixels.height));
    if (image.isNull() || w <= 0 || h <= 0) {
        plakioLog("could not scale image");
        return std::nullopt;
    }
    // A same-size image is copied without resampling; only its scale is changed, to 1.
    if (image.width == w && image.height == h) {
        Image same = image;
        same.scale = 1;
        return same;
    }
    const double fx = static_cast<double>(w) / image.width;
    const double fy = static_cast<double>(h) / image.height;
    // The smaller factor makes the whole image fit. Example: a 400x200 image into 100x100 gives fx
    // 0.25 and fy 0.5, so it is drawn at 100x50.
    const double f = std::min(fx, fy);
    const double drawnWidth = image.width * f, drawnHeight = image.height * f;
    double x = 0, y = 0;
    // Continuing the example, fx < fy gives y = (100 − 50) / 2 = 25. Equal factors leave both
    // offsets at 0.
    if (fx < fy)
        y = (h - drawnHeight) / 2;
    else if (fx > fy)
        x = (w - drawnWidth) / 2;

    // The clamps keep at least one pixel and stay inside the target. A 1000x1 image into 100x100
    // draws 0.1 rows high, which rounds to 0 and is raised to 1.
    const int dw = std::clamp(static_cast<int>(std::lround(drawnWidth)), 1, w);
    const int dh = std::clamp(static_cast<int>(std::lround(drawnHeight)), 1, h);
    // The offset is clamped so that dx + dw ≤ w and dy + dh ≤ h, which keeps every row copy inside
    // `out`.
    const int dx = std::clamp(static_cast<int>(std::lround(x)), 0, w - dw);
    const int dy = std::clamp(static_cast<int>(std::lround(y)), 0, h - dh);
    const Image drawn = resampleImage(image, dw, dh);

    Image out = Image::filled(w, h, 0, 1);
    // Each row of `drawn` is dw pixels wide and is copied to row dy + row of `out`, starting at
    // column dx; pixels outside that rectangle stay as `filled` left them.
    for (int row = 0; row < dh; ++row)
        std::copy_n(drawn.pixels.data() + static_cast<std::size_t>(row) * dw, dw,
                    out.pixels.data() + static_cast<std::size_t>(dy + row) * w + dx);
    return out;
}

Rect fitInBox(Size imageSize, const Rect& box) {
    // A non-positive image dimension returns the box unchanged.
    if (imageSize.width <= 0 || imageSize.height <= 0) return box;
    Size fitted;
    // The image's own orientation picks the side that fills the box. A 200x100 image in box (0, 0,
    // 100, 100) becomes 100x50 at (0, 25).
    if (imageSize.width > imageSize.height)
        fitted = {box.size.width, box.size.width * imageSize.height / imageSize.width};
    else
        fitted = {box.size.height * imageSize.width / imageSize.height, box.size.height};
    return Rect::make(box.origin.x + (box.size.width - fitted.width) / 2,
                      box.origin.y + (box.size.height - fitted.height) / 2, fitted.width, fitted.height);
}

} // namespace plakio::content
