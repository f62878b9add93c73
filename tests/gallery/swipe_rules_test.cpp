// When a drag or sideways scrolling over a gallery item is a swipe, and which way.
#include "gallery/swipe_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace plakio::gallery {
namespace {

struct DragCase {
    const char* what;
    double dx, dy, seconds;
    std::optional<HorizontalSwipe> expected;
};

TEST(SwipeRules, ADragIsASwipeWhenFarStraightAndQuickOrLong) {
    const auto left = HorizontalSwipe::Left;
    const auto right = HorizontalSwipe::Right;
    const std::vector<DragCase> cases{
        {"a quick flick to the left", -60, 5, 0.1, left},
        {"a quick flick to the right", 60, -5, 0.1, right},
        {"too short, however quick", -49, 0, 0.01, std::nullopt},
        {"exactly the distance, quick", 50, 0, 0.1, right},
        {"too slanted", -100, 61, 0.1, std::nullopt},
        {"slanted at the limit", -100, 60, 0.1, left},
        {"slow and short: a hesitant drag", -80, 0, 2.0, std::nullopt},
        {"slow but long: a mouse drag", -130, 10, 2.0, left},
        {"vertical: the list scrolls", 5, 200, 0.2, std::nullopt},
        {"no time at all still needs the length", 70, 0, 0, std::nullopt},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, 0.1, std::nullopt},
    };
    for (const DragCase& c : cases) EXPECT_EQ(swipeForDrag(c.dx, c.dy, c.seconds), c.expected) << c.what;
}

TEST(SwipeRules, SidewaysScrollingMakesOneSwipePerBurst) {
    ScrollSwipe scroll;
    // Content follows the fingers: negative x moves to the left.
    EXPECT_EQ(scroll.scroll(-30, 2, 0.00), std::nullopt);
    EXPECT_EQ(scroll.scroll(-30, 2, 0.02), std::nullopt);
    EXPECT_EQ(scroll.scroll(-30, 2, 0.04), HorizontalSwipe::Left);
    // The rest of the same burst is not another swipe, whichever way it goes.
    EXPECT_EQ(scroll.scroll(-200, 0, 0.06), std::nullopt);
    EXPECT_EQ(scroll.scroll(300, 0, 0.08), std::nullopt);
    // After a pause, a new gesture.
    EXPECT_EQ(scroll.scroll(90, 0, 0.50), HorizontalSwipe::Right);
}

TEST(SwipeRules, ScrollingThatIsMostlyVerticalOrInterruptedIsNoSwipe) {
    ScrollSwipe scroll;
    EXPECT_EQ(scroll.scroll(-50, -40, 0.00), std::nullopt);
    EXPECT_EQ(scroll.scroll(-50, -40, 0.02), std::nullopt) << "100 sideways against 80 down is the list";
    ScrollSwipe paused;
    EXPECT_EQ(paused.scroll(-60, 0, 0.0), std::nullopt);
    EXPECT_EQ(paused.scroll(-60, 0, 1.0), std::nullopt) << "two slow nudges are not one gesture";
    ScrollSwipe backwards;
    EXPECT_EQ(backwards.scroll(-60, 0, 5.0), std::nullopt);
    EXPECT_EQ(backwards.scroll(-60, 0, 1.0), std::nullopt) << "a clock that went back starts afresh";
}

} // namespace
} // namespace plakio::gallery
