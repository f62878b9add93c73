#include "platform/qt/qt_shadow_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace plakio::qt {

namespace {

// Box sizes whose three passes approximate a Gaussian of the given deviation.
std::array<int, 3> boxesForGauss(double sigma) {
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m =
        std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[static_cast<size_t>(i)] = i < m ? lower : upper;
    return sizes;
}

// An alpha plane, possibly at a reduced resolution.
struct AlphaPlane {
    int width = 0, height = 0;
    std::vector<std::uint16_t> values;
};

// Adds the alpha of `count` pixels from `in` to each cell of `out`, `Factor` pixels a cell.
template <int Factor>
void addAlphaCells(const QRgb* in, int count, std::uint16_t* out) {
    const int cells = count / Factor;
    for (int c = 0; c < cells; ++c, in += Factor) {
        std::uint32_t sum = 0;
        for (int k = 0; k < Factor; ++k)
            sum += qAlpha(in[k]);
        out[c] = static_cast<std::uint16_t>(out[c] + sum);
    }
    std::uint32_t rest = 0;
    for (int k = 0; k < count - cells * Factor; ++k)
        rest += qAlpha(in[k]);
    if (count % Factor) out[cells] = static_cast<std::uint16_t>(out[cells] + rest);
}

// The alpha of `image`, framed by empty pixels (`left` and `top` before it, `margin` after it), averaged
// over `factor` x `factor` blocks.
AlphaPlane alphaPlane(const QImage& image, int left, int top, int margin, int factor) {
    AlphaPlane plane;
    plane.width = (image.width() + left + margin + factor - 1) / factor;
    plane.height = (image.height() + top + margin + factor - 1) / factor;
    plane.values.assign(static_cast<size_t>(plane.width) * plane.height, 0);
    // Every pixel of a large picture passes here: no calls and no divisions per pixel, whole cells summed
    // in unrolled loops.
    const int width = image.width(), height = image.height();
    const int lead = std::min(width, (factor - left % factor) % factor); // pixels of the first, shared cell
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = plane.values.data() + static_cast<std::ptrdiff_t>((y + top) / factor) * plane.width;
        if (factor == 1) {
            for (int x = 0; x < width; ++x)
                out[x + left] = static_cast<std::uint16_t>(qAlpha(line[x]));
            continue;
        }
        std::uint16_t* cell = out + left / factor;
        std::uint32_t first = 0;
        for (int x = 0; x < lead; ++x)
            first += qAlpha(line[x]);
        if (lead > 0) {
            *cell = static_cast<std::uint16_t>(*cell + first);
            ++cell;
        }
        switch (factor) {
        case 2:
            addAlphaCells<2>(line + lead, width - lead, cell);
            break;
        case 4:
            addAlphaCells<4>(line + lead, width - lead, cell);
            break;
        default:
            for (int x = lead, phase = 0; x < width; ++x) {
                *cell = static_cast<std::uint16_t>(*cell + qAlpha(line[x]));
                if (++phase == factor) {
                    phase = 0;
                    ++cell;
                }
            }
        }
    }
    if (factor > 1) {
        const std::uint32_t area = static_cast<std::uint32_t>(factor * factor);
        for (auto& v : plane.values)
            v = static_cast<std::uint16_t>((v + area / 2) / area);
    }
    return plane;
}

// The rounded mean of a window's sum. A division per value is the slowest step of a blur; a multiplication
// by the inverse gives the same result for every sum a window of at most 1024 values of at most 4080 (an
// alpha plane) can reach.
struct WindowMean {
    explicit WindowMean(std::uint32_t window)
        : half(window / 2), inverse(((std::uint64_t{1} << 32) + window - 1) / window) {}
    std::uint16_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint16_t>((std::uint64_t{sum + half} * inverse) >> 32);
    }
    std::uint32_t half;
    std::uint64_t inverse;
};

// One horizontal box pass: each value becomes the mean of the 2r + 1 values around it (zero outside).
void boxRows(const std::vector<std::uint16_t>& src, std::vector<std::uint16_t>& dst, int w, int h, int r) {
    const WindowMean mean(static_cast<std::uint32_t>(2 * r + 1));
    std::vector<std::uint32_t> padded(static_cast<size_t>(w + 2 * r + 1), 0);
    for (int y = 0; y < h; ++y) {
        const auto* in = src.data() + static_cast<std::ptrdiff_t>(y) * w;
        auto* out = dst.data() + static_cast<std::ptrdiff_t>(y) * w;
        std::copy(in, in + w, padded.begin() + r);
        std::uint32_t sum = 0;
        for (int i = 0; i < 2 * r + 1; ++i)
            sum += padded[static_cast<size_t>(i)];
        for (int x = 0; x < w; ++x) {
            out[x] = mean(sum);
            sum += padded[static_cast<size_t>(x + 2 * r + 1)] - padded[static_cast<size_t>(x)];
        }
    }
}

// One vertical box pass, row by row with a running sum per column (so memory is read in order).
void boxColumns(const std::vector<std::uint16_t>& src, std::vector<std::uint16_t>& dst, int w, int h, int r) {
    const WindowMean mean(static_cast<std::uint32_t>(2 * r + 1));
    std::vector<std::uint32_t> sums(static_cast<size_t>(w), 0);
    auto row = [&](int y) { return src.data() + static_cast<std::ptrdiff_t>(y) * w; };
    for (int y = 0; y <= std::min(r, h - 1); ++y)
        for (int x = 0; x < w; ++x)
            sums[static_cast<size_t>(x)] += row(y)[x];
    // One pass over the row per line: the mean out, the line entering the window in, the leaving one out.
    const std::vector<std::uint16_t> zeros(static_cast<size_t>(w), 0);
    std::uint32_t* sum = sums.data();
    for (int y = 0; y < h; ++y) {
        auto* out = dst.data() + static_cast<std::ptrdiff_t>(y) * w;
        const std::uint16_t* entering = y + r + 1 < h ? row(y + r + 1) : zeros.data();
        const std::uint16_t* leaving = y - r >= 0 ? row(y - r) : zeros.data();
        for (int x = 0; x < w; ++x) {
            out[x] = mean(sum[x]);
            sum[x] = sum[x] + entering[x] - leaving[x];
        }
    }
}

// Three box passes each way: close to a Gaussian blur of the given deviation.
void blurPlane(AlphaPlane& plane, double sigma) {
    if (sigma < 0.5 || plane.values.empty()) return;
    std::vector<std::uint16_t> scratch(plane.values.size());
    for (int size : boxesForGauss(sigma)) {
        const int r = (size - 1) / 2;
        if (r <= 0) continue;
        boxRows(plane.values, scratch, plane.width, plane.height, r);
        boxColumns(scratch, plane.values, plane.width, plane.height, r);
    }
}

// The plane as premultiplied pixels of one colour.
QImage tinted(const AlphaPlane& plane, const QColor& color) {
    QImage out(plane.width, plane.height, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    const QRgb rgb = color.rgba();
    const std::uint32_t ca = static_cast<std::uint32_t>(qAlpha(rgb));
    for (int y = 0; y < plane.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* in = plane.values.data() + static_cast<std::ptrdiff_t>(y) * plane.width;
        for (int x = 0; x < plane.width; ++x) {
            const std::uint32_t a = (std::min<std::uint32_t>(in[x], 255) * ca + 127) / 255;
            line[x] = qRgba(static_cast<int>(static_cast<std::uint32_t>(qRed(rgb)) * a / 255),
                            static_cast<int>(static_cast<std::uint32_t>(qGreen(rgb)) * a / 255),
                            static_cast<int>(static_cast<std::uint32_t>(qBlue(rgb)) * a / 255),
                            static_cast<int>(a));
        }
    }
    return out;
}

} // namespace

BlurredShadow blurredShadow(const QImage& source, QPoint origin, int margin, int factor, double sigma,
                            const QColor& color) {
    // The blocks lie on a grid of the device, not of the picture: a picture that grows or moves (a label
    // being typed) keeps the same blocks under the same pixels, so its shadow does not shimmer.
    auto aligned = [&](int at) {
        const int start = at - margin;
        return margin + (start % factor + factor) % factor;
    };
    const int left = aligned(origin.x()), top = aligned(origin.y());
    try {
        AlphaPlane plane = alphaPlane(source, left, top, margin, factor);
        blurPlane(plane, sigma);
        return {tinted(plane, color), origin - QPoint(left, top)};
    } catch (const std::bad_alloc&) {
        return {}; // the picture goes without its shadow rather than the program going down
    }
}

} // namespace plakio::qt
