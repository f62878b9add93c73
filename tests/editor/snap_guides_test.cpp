#include "editor/snap_guides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace plakio;
using namespace plakio::editor;

namespace {

using Axis = SnapGuide::Axis;
constexpr Size kCanvas{600, 400};

// The frame of a w x h box centred at c and turned by `degrees`, as a view's frame is.
Rect turnedFrame(Point c, double w, double h, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const double bw = std::abs(w * std::cos(a)) + std::abs(h * std::sin(a));
    const double bh = std::abs(w * std::sin(a)) + std::abs(h * std::cos(a));
    return Rect::make(c.x - bw / 2, c.y - bh / 2, bw, bh);
}

} // namespace

TEST(SnapGuides, TheNearestLineWithinReachWinsEachDirectionOnItsOwn) {
    struct Case {
        const char* what;
        Rect moving;
        std::vector<Rect> others;
        double reach;
        Point offset;
        std::vector<SnapGuide> guides;
    };
    const Rect other = Rect::make(300, 100, 100, 50); // x 300..400 (mid 350), y 100..150 (mid 125)
    const Case cases[] = {
        {"far from everything", Rect::make(100, 80, 50, 30), {}, 6, {0, 0}, {}},
        {"left edge onto the canvas's left", Rect::make(4, 80, 50, 30), {}, 6, {-4, 0}, {{Axis::Vertical, 0}}},
        {"right edge onto the canvas's right", Rect::make(545, 80, 50, 30), {}, 6, {5, 0},
         {{Axis::Vertical, 600}}},
        {"centre onto both centre lines", Rect::make(273, 187, 50, 30), {}, 6, {2, -2},
         {{Axis::Vertical, 300}, {Axis::Horizontal, 200}}},
        {"just out of reach", Rect::make(6.5, 80, 50, 30), {}, 6, {0, 0}, {}},
        {"exactly at the reach", Rect::make(6, 80, 50, 30), {}, 6, {-6, 0}, {{Axis::Vertical, 0}}},
        {"the reach follows the zoom", Rect::make(10, 80, 50, 30), {}, 12, {-10, 0}, {{Axis::Vertical, 0}}},
        {"left edge onto another layer's right", Rect::make(403, 20, 50, 30), {other}, 6, {-3, 0},
         {{Axis::Vertical, 400}}},
        {"bottom onto another layer's top", Rect::make(100, 66, 50, 30), {other}, 6, {0, 4},
         {{Axis::Horizontal, 100}}},
        {"the nearer of two lines", Rect::make(392, 60, 10, 30), {other}, 6, {-2, 0}, {{Axis::Vertical, 400}}},
        {"a tie goes to the canvas", Rect::make(297, 30, 50, 30), {Rect::make(100, 300, 250, 20)}, 6, {3, 0},
         {{Axis::Vertical, 300}}},
        {"a tie between layers goes to the front-most", Rect::make(100, 30, 20, 30),
         {Rect::make(0, 300, 116, 10), Rect::make(0, 320, 124, 10)}, 6, {-4, 0}, {{Axis::Vertical, 116}}},
        {"no reach, no snapping", Rect::make(1, 1, 50, 30), {}, 0, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        const SnapResult r = snapToGuides(c.moving, kCanvas, c.others, c.reach);
        EXPECT_NEAR(r.offset.x, c.offset.x, 1e-9) << c.what;
        EXPECT_NEAR(r.offset.y, c.offset.y, 1e-9) << c.what;
        EXPECT_EQ(r.guides, c.guides) << c.what;
    }
}

TEST(SnapGuides, ATurnedLayerSnapsWithTheBoxThatHoldsItAsDrawn) {
    // A 100 x 20 bar turned by 90 degrees is 20 wide: its left edge is at 298 - 10, not 298 - 50.
    const Rect upright = turnedFrame({290, 200}, 100, 20, 0);
    const Rect turned = turnedFrame({290, 200}, 100, 20, 90);
    const SnapResult a = snapToGuides(upright, kCanvas, {}, 6);
    const SnapResult b = snapToGuides(turned, kCanvas, {}, 6);
    // Upright: 240..340, none of its lines within 6 of 0, 300 or 600.
    EXPECT_TRUE(std::none_of(a.guides.begin(), a.guides.end(), [](auto g) { return g.axis == Axis::Vertical; }));
    // Turned: 280..300, its right edge on the centre line already; both centres on the middle line.
    EXPECT_NEAR(b.offset.x, 0, 1e-9);
    ASSERT_FALSE(b.guides.empty());
    EXPECT_EQ(b.guides.front(), (SnapGuide{Axis::Vertical, 300}));
    // Turned by 45 degrees: the box is (100 + 20) / sqrt 2 wide both ways.
    const Rect diagonal = turnedFrame({300 + 3, 200}, 100, 20, 45);
    const SnapResult d = snapToGuides(diagonal, kCanvas, {}, 6);
    EXPECT_NEAR(d.offset.x, -3, 1e-9);
}
