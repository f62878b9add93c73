#pragma once
// Where a layer's box sits on a canvas, in terms that survive a change of canvas size: the nearest of its
// left edge, centre and right edge to the canvas's own (and of top, middle and bottom), and the fraction
// of the canvas at which that point lies. A box placed by its anchor on a canvas of other proportions
// keeps its place in the design: a logo in the top right corner stays in the top right corner.
#include "platform/geometry.h"

namespace plakio::relayout {

enum class Anchor { Start, Middle, End };

struct BoxAnchor {
    Anchor horizontal = Anchor::Middle;
    Anchor vertical = Anchor::Middle;
    // Where the anchored point lies, as fractions of the canvas's width and height.
    double x = 0.5;
    double y = 0.5;
};

// Which of a span's start, middle and end is nearest its counterpart on a side of length `extent`; a tie
// goes to the middle, then the start.
Anchor nearestAnchor(double start, double end, double extent);
BoxAnchor anchorOf(const Rect& box, Size canvas);
// A box of `size` with its anchored point at the anchor's fractions of `canvas`.
Rect placeAtAnchor(const BoxAnchor& anchor, Size size, Size canvas);

// How much a layer scales from one canvas to another: the smaller of the two sides' ratios, so that
// every box inside the first canvas, placed by its anchor, is inside the second, and two boxes apart stay
// apart.
double layerScale(Size from, Size to);

// Whether `box` lies inside a canvas of `size` (allowing for the rounding of stored points).
bool isInside(const Rect& box, Size canvas);
// Whether two boxes share any area.
bool overlap(const Rect& a, const Rect& b);
// `box` moved the least to lie inside the canvas, on each side it fits on; a side larger than the
// canvas stays where it is.
Rect keptInside(const Rect& box, Size canvas);

} // namespace plakio::relayout
