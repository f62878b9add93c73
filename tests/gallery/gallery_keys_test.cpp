// The gallery's keys on its focused project, and the pointer's small rules on an item: a tap, a sideways
// movement the list may not take away, a wheel's points.
#include "gallery/gallery_keys.h"
#include "gallery/swipe_rules.h"

#include <gtest/gtest.h>

namespace plakio::gallery {
namespace {

// Each row calls galleryKey on five items, with the focus on the given index. A delete-button
// position of -1 means no button is shown, and a focus target of -1 means the focus stays where it
// is.
TEST(GalleryKeys, EachKeyActsOnTheFocusedProjectAndItsDeleteButton) {
    using K = GalleryKey;
    using E = GalleryKeyAnswer::Effect;
    struct Case {
        const char* what;
        K key;
        int focused;
        int deleteButtonAt;
        E effect;
        int focusTo;
        bool showsFocus;
        bool taken;
    };
    // Five items; the second has the focus.
    const Case cases[] = {
        {"Delete asks", K::Delete, 1, -1, E::ShowDeleteButton, -1, false, true},
        {"Delete again deletes", K::Delete, 1, 1, E::Delete, -1, false, true},
        {"Delete on another project asks there", K::Delete, 1, 3, E::ShowDeleteButton, -1, false, true},
        {"Escape puts the button away", K::Escape, 1, 3, E::HideDeleteButton, -1, false, true},
        {"Escape without a button is the list's", K::Escape, 1, -1, E::None, -1, false, false},
        {"Enter opens", K::Open, 1, -1, E::Open, -1, false, true},
        {"Enter on the asking project deletes", K::Open, 1, 1, E::Delete, -1, false, true},
        {"Home", K::Home, 3, -1, E::None, 0, true, true},
        {"End", K::End, 1, -1, E::None, 4, true, true},
        {"an arrow moves the list and shows the focus", K::Move, 1, -1, E::None, -1, true, false},
        {"another key", K::Other, 1, -1, E::None, -1, false, false},
    };
    for (const Case& c : cases) {
        // A taken value of false leaves the key to the list. The cases show this for Escape with
        // no button, for an arrow and for any other key.
        const GalleryKeyAnswer a = galleryKey(c.key, c.focused, c.deleteButtonAt, 5);
        EXPECT_EQ(a.effect, c.effect) << c.what;
        EXPECT_EQ(a.focusTo, c.focusTo) << c.what;
        EXPECT_EQ(a.showsFocus, c.showsFocus) << c.what;
        EXPECT_EQ(a.taken, c.taken) << c.what;
    }
}

TEST(GalleryPointer, ATapASidewaysClaimAndAWheelsPoints) {
    // A tap is a movement under 10 points on each axis. 9.9 and -9.9 pass, while 10 sideways or 12
    // upward do not.
    EXPECT_TRUE(isTap(9.9, -9.9));
    EXPECT_FALSE(isTap(10, 0));
    EXPECT_FALSE(isTap(0, -12));

    // 7 points along is too short to claim. -8 against 3 is claimed. 9 against 9 is not, because
    // the movement is no more sideways than up.
    EXPECT_FALSE(claimsSideways(7, 0)) << "too short to tell";
    EXPECT_TRUE(claimsSideways(-8, 3));
    EXPECT_FALSE(claimsSideways(9, 9)) << "as much up as along is the list's";

    // The touchpad's fine deltas of -30 and 4 come back as they are, and the coarse -240 and 32
    // are not used.
    const WheelPoints touchpad = wheelPoints(-30, 4, -240, 32);
    EXPECT_EQ(touchpad.dx, -30);
    EXPECT_EQ(touchpad.dy, 4);
    // With no fine deltas, the coarse horizontal -120 becomes dx -15, one eighth, and counts as
    // sideways. A vertical -120 does not.
    const WheelPoints tilted = wheelPoints(0, 0, -120, 0);
    EXPECT_EQ(tilted.dx, -15);
    EXPECT_TRUE(wheelIsSideways(tilted));
    EXPECT_FALSE(wheelIsSideways(wheelPoints(0, 0, 0, -120)));
}

} // namespace
} // namespace plakio::gallery
