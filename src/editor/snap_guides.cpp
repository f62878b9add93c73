#include "editor/snap_guides.h"

#include <array>
#include <cmath>

namespace plakio::editor {

namespace {

struct Snap {
    double shift = 0;
    double line = 0;
};

// The best shift along one direction: the box's three lines against every target line in order; a later
// target wins only when strictly nearer, so the order of `targets` settles ties.
std::optional<Snap> bestSnap(const std::array<double, 3>& own, const std::vector<double>& targets, double reach) {
    std::optional<Snap> best;
    for (const double target : targets) {
        for (const double line : own) {
            const double shift = target - line;
            if (std::abs(shift) > reach) continue;
            if (!best || std::abs(shift) < std::abs(best->shift)) best = Snap{shift, target};
        }
    }
    return best;
}

} // namespace

SnapResult snapToGuides(const Rect& moving, Size canvas, const std::vector<Rect>& others, double reach) {
    SnapResult result;
    if (!(reach > 0)) return result;
    std::vector<double> xs{0, canvas.width / 2, canvas.width};
    std::vector<double> ys{0, canvas.height / 2, canvas.height};
    for (const Rect& other : others) {
        xs.insert(xs.end(), {other.minX(), other.midX(), other.maxX()});
        ys.insert(ys.end(), {other.minY(), other.midY(), other.maxY()});
    }
    if (auto x = bestSnap({moving.minX(), moving.midX(), moving.maxX()}, xs, reach)) {
        result.offset.x = x->shift;
        result.guides.push_back({SnapGuide::Axis::Vertical, x->line});
    }
    if (auto y = bestSnap({moving.minY(), moving.midY(), moving.maxY()}, ys, reach)) {
        result.offset.y = y->shift;
        result.guides.push_back({SnapGuide::Axis::Horizontal, y->line});
    }
    return result;
}

} // namespace plakio::editor
