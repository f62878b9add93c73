// A box keeps its place on canvases of other proportions: by its nearest edge or middle on each side.
#include "relayout/anchor.h"

#include <gtest/gtest.h>

using namespace plakio;
using namespace plakio::relayout;

TEST(AnchorTest, TheNearestEdgeOrMiddleOfEachSideIsTheAnchor) {
    struct Case {
        const char* name;
        double start, end, extent;
        Anchor expected;
    };
    // With extent 1000 the middle is at 500. The cases fit this comparison: the box's start
    // against 0, its end against the extent, and its midpoint against the middle. For 380..600 the
    // midpoint 490 is 10 away, against 380 for the start, so Middle wins. For 150..300 the start
    // is 150 away and the midpoint 225 is 275 away, so Start wins.
    const Case cases[] = {
        {"hugging the start", 10, 200, 1000, Anchor::Start},
        {"hugging the end", 800, 990, 1000, Anchor::End},
        {"centred", 400, 600, 1000, Anchor::Middle},
        {"a little off centre", 380, 600, 1000, Anchor::Middle},
        {"spanning the side: the middle wins a tie", 0, 1000, 1000, Anchor::Middle},
        {"nearer the start than the middle", 150, 300, 1000, Anchor::Start},
        {"hanging over the start", -50, 100, 1000, Anchor::Start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestAnchor(c.start, c.end, c.extent), c.expected) << c.name;
}

TEST(AnchorTest, AnAnchoredBoxKeepsItsPointAtTheSameFractionOfTheCanvas) {
    const Size from{1000, 500};
    // 850..950 across 1000 ends 50 short of the right edge; 20..70 down 500 starts 20 from the
    // top.
    const Rect box = Rect::make(850, 20, 100, 50); // top right
    const BoxAnchor a = anchorOf(box, from);
    EXPECT_EQ(a.horizontal, Anchor::End);
    EXPECT_EQ(a.vertical, Anchor::Start);
    const Rect placed = placeAtAnchor(a, {50, 25}, {400, 800});
    // The right edge stays at 950 / 1000 = 0.95 of the new width and the top at 20 / 500 = 0.04 of
    // the height, while the box takes the size passed in.
    EXPECT_DOUBLE_EQ(placed.maxX(), 0.95 * 400);
    EXPECT_DOUBLE_EQ(placed.minY(), 0.04 * 800);
    EXPECT_DOUBLE_EQ(placed.size.width, 50);
}

TEST(AnchorTest, KeptInsideMovesTheLeastAndLeavesASideTooLargeAlone) {
    const Size canvas{100, 100};
    // Moves 10 left and 5 down, the least that brings the box inside.
    EXPECT_EQ(keptInside(Rect::make(90, -5, 20, 20), canvas), Rect::make(80, 0, 20, 20));
    EXPECT_EQ(keptInside(Rect::make(10, 10, 20, 20), canvas), Rect::make(10, 10, 20, 20));
    // At 120 wide the box exceeds the 100-wide canvas, so x stays at -10; only y moves, from 95 to
    // 80.
    EXPECT_EQ(keptInside(Rect::make(-10, 95, 120, 20), canvas), Rect::make(-10, 80, 120, 20));
}

TEST(AnchorTest, BoxesShareAreaOnlyWhenTheyOverlapOnBothSides) {
    EXPECT_TRUE(overlap(Rect::make(0, 0, 10, 10), Rect::make(5, 5, 10, 10)));
    // Boxes meeting at x = 10 share an edge but no area.
    EXPECT_FALSE(overlap(Rect::make(0, 0, 10, 10), Rect::make(10, 0, 10, 10))) << "touching edges";
    EXPECT_FALSE(overlap(Rect::make(0, 0, 10, 10), Rect::make(5, 20, 10, 10)));
}
