#pragma once
// Where a dragged layer snaps: its left, centre and right (top, middle and bottom) against the canvas's
// edges and centre lines and the other layers' edges and centres, each direction on its own. A layer
// turned or scaled counts as the box that holds it as drawn (its frame). Everything is in the canvas's
// coordinates; the reach is the screen's 6 points over the zoom, so snapping feels the same at any zoom.
#include "platform/geometry.h"

#include <optional>
#include <vector>

namespace plakio::editor {

// How near, in screen points, a line must come to snap.
inline constexpr double kSnapReachPoints = 6;

// A guide line across the canvas: vertical at x = position, or horizontal at y = position.
struct SnapGuide {
    enum class Axis { Vertical, Horizontal };
    Axis axis;
    double position;
    bool operator==(const SnapGuide&) const = default;
};

struct SnapResult {
    // What to add to the dragged box's position so that it lies on the lines it snapped to.
    Point offset;
    // One line for each direction that snapped (none, one or two).
    std::vector<SnapGuide> guides;
};

// `moving` is the dragged layer's frame where the pointer alone would put it; `others` the frames of the
// other layers that are shown. Within `reach` the nearest line wins; at an equal distance the canvas's
// lines come before the layers', and among those the front-most layer (first in `others`) before the rest.
SnapResult snapToGuides(const Rect& moving, Size canvas, const std::vector<Rect>& others, double reach);

} // namespace plakio::editor
