/*
 * Describes a box on each axis by its nearest anchor (start, middle or end) and the fraction of
 * the canvas at which that anchored point lies; placeAtAnchor turns such a description back into a
 * box on any canvas. The remaining helpers test containment and overlap with a small tolerance,
 * and clamp a box into the canvas.
 */
#include "relayout/anchor.h"

#include <algorithm>
#include <cmath>

namespace plakio::relayout {

namespace {

// Stored points carry six decimals; a box that touched the edge may be a hair beyond it.
constexpr double kTolerance = 1e-3;

double fractionOf(Anchor anchor, double start, double end, double extent) {
    // A zero, negative or NaN extent yields the middle.
    if (!(extent > 0)) return 0.5;
    switch (anchor) {
    case Anchor::Start:
        return start / extent;
    case Anchor::End:
        return end / extent;
    case Anchor::Middle:
        break;
    }
    // For a box spanning 100 to 300 on an extent of 1000, the result is 200 / 1000 = 0.2.
    return (start + end) / 2 / extent;
}

// The start of a span of `length` whose anchored point lies at `fraction` of `extent`.
double startAt(Anchor anchor, double fraction, double length, double extent) {
    const double point = fraction * extent;
    switch (anchor) {
    case Anchor::Start:
        return point;
    case Anchor::End:
        // For an End anchor at fraction 0.9 of 500, with a length of 100, the box starts at 450 −
        // 100 = 350.
        return point - length;
    case Anchor::Middle:
        break;
    }
    return point - length / 2;
}

double keptInsideSpan(double start, double length, double extent) {
    // A span longer than the extent cannot fit, so it is left where it is.
    if (length > extent) return start;
    // For a length of 100 on an extent of 500, a start of 460 becomes 400 and a start of −20
    // becomes 0.
    return std::clamp(start, 0.0, extent - length);
}

} // namespace

Anchor nearestAnchor(double start, double end, double extent) {
    const double toStart = std::abs(start);
    const double toMiddle = std::abs((start + end) / 2 - extent / 2);
    const double toEnd = std::abs(extent - end);
    // For a box spanning 800 to 950 on an extent of 1000, the distances are 800, 375 and 50, so
    // the result is End. On ties the middle wins, then the start.
    if (toMiddle <= toStart && toMiddle <= toEnd) return Anchor::Middle;
    return toStart <= toEnd ? Anchor::Start : Anchor::End;
}

BoxAnchor anchorOf(const Rect& box, Size canvas) {
    BoxAnchor a;
    a.horizontal = nearestAnchor(box.minX(), box.maxX(), canvas.width);
    a.vertical = nearestAnchor(box.minY(), box.maxY(), canvas.height);
    a.x = fractionOf(a.horizontal, box.minX(), box.maxX(), canvas.width);
    a.y = fractionOf(a.vertical, box.minY(), box.maxY(), canvas.height);
    return a;
}

Rect placeAtAnchor(const BoxAnchor& anchor, Size size, Size canvas) {
    return Rect::make(startAt(anchor.horizontal, anchor.x, size.width, canvas.width),
                      startAt(anchor.vertical, anchor.y, size.height, canvas.height), size.width,
                      size.height);
}

double layerScale(Size from, Size to) {
    if (!(from.width > 0 && from.height > 0)) return 1;
    // From 1000×1000 to 500×2000 the ratios are 0.5 and 2, so the scale is 0.5. An empty source
    // canvas gives 1.
    return std::min(to.width / from.width, to.height / from.height);
}

bool isInside(const Rect& box, Size canvas) {
    return box.minX() >= -kTolerance && box.minY() >= -kTolerance &&
           box.maxX() <= canvas.width + kTolerance && box.maxY() <= canvas.height + kTolerance;
}

bool overlap(const Rect& a, const Rect& b) {
    // Both axes must overlap by more than the tolerance, so boxes that only touch at an edge do
    // not count.
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kTolerance &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kTolerance;
}

Rect keptInside(const Rect& box, Size canvas) {
    return Rect::make(keptInsideSpan(box.minX(), box.size.width, canvas.width),
                      keptInsideSpan(box.minY(), box.size.height, canvas.height), box.size.width,
                      box.size.height);
}

} // namespace plakio::relayout
