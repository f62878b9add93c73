// The editor's first-use tour in virtual time: when each step takes a tap, when the step text changes,
// what the hands show, the last step's two taps, and that skipping or closing the editor mid-way leaves
// nothing scheduled. Times are seconds from the tour's start.
#include "tips/guided_tour.h"

#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace plakio::tips {
namespace {

// The tour on a 375 x 667 phone. Taps are first taken at 4.1 s: the overlay slides in for 1.2 s, the
// hand rises for 0.9 s, and taps wait 2.0 s more.
constexpr double kFirstTaps = 4.1;

class Tour : public ::testing::Test {
  protected:
    Tour() { tour.showAnimatedInfoGuide(); }

    // Runs the clock to `t` seconds after the start.
    void at(double t) {
        ASSERT_GE(t, clock.now() - 1e-9);
        clock.advance(t - clock.now());
    }
    void tapAt(double t) {
        at(t);
        tour.handleInfoImageScreens();
    }
    // The first time in (from, to] at which the step shown is `step`, probed every 0.05 s; -1 if never.
    double whenStep(int step, double from, double to) {
        at(from);
        for (double t = from; t <= to + 1e-9; t += 0.05) {
            at(t);
            if (tour.step() == step) return t;
        }
        return -1;
    }
    // The step changes exactly at `t`: not a hundredth of a second before.
    void expectStepAt(int step, double t) {
        at(t - 0.01);
        EXPECT_NE(tour.step(), step) << "already at " << t - 0.01;
        at(t);
        EXPECT_EQ(tour.step(), step) << "not yet at " << t;
    }
    const View& view(const char* key) const {
        const View* v = tour.scene().view(key);
        EXPECT_NE(v, nullptr) << key;
        static const View none;
        return v ? *v : none;
    }
    std::string picture(const char* key) const {
        const auto* e = tour.scene().element(key);
        return e ? e->picture : "(none)";
    }

    testing::ManualClock clock;
    Animator animator{clock};
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    TourLayout layout{{375, 667}, Rect::make(0, 623, 375, 44), 480, Point{30, 560}};
    bool gesturesOff = false;
    int ended = 0;
    GuidedTour tour{
        TourServices{clock, animator, device},
        TourHooks{[this](bool off) { gesturesOff = off; }, [this] { return layout; }, [this] { ++ended; }}};
};

TEST_F(Tour, TheOverlaySlidesDownOverTheScreenAndTheGesturesStop) {
    EXPECT_TRUE(tour.isRunning());
    EXPECT_TRUE(gesturesOff);
    // One screen height above, moving down in 1.2 s.
    EXPECT_DOUBLE_EQ(view(kTourOverlay).center().y, 667.0 / 2);
    const auto& overlay = view(kTourOverlay);
    ASSERT_TRUE(overlay.backgroundColor());
    EXPECT_EQ(stringFromColor(*overlay.backgroundColor()), "#2B2B2B");
    EXPECT_NEAR(overlay.backgroundColor()->alpha(), 0.96, 1e-9);
    EXPECT_EQ(tour.step(), 0);
    EXPECT_EQ(tour.scene().view(kTourHand), nullptr);

    at(1.2);
    EXPECT_EQ(tour.step(), 1);
    EXPECT_EQ(picture(kTourHand), kHandPicture);
    EXPECT_NEAR(view(kTourHand).transform().xScale(), 1.1, 1e-9);
    EXPECT_EQ(tour.scene().label(kTourTitleLabel)->text, "Editing Layers");
    EXPECT_EQ(tour.scene().label(kTourContinueLabel)->text, "Tap to continue");
    EXPECT_DOUBLE_EQ(view(kTourContinueLabel).alpha(), 0);
    EXPECT_DOUBLE_EQ(tour.scene().label(kTourStepLabel)->font.pointSize, 22);
    // The text waits 1.5 screen widths to the right; the hand rises to 150 points above the centre.
    EXPECT_DOUBLE_EQ(view(kTourStepLabel).center().x, 375.0 / 2 + 1.5 * 375);
    at(2.1);
    EXPECT_DOUBLE_EQ(view(kTourHand).center().y, 667.0 / 2 - 150);
    EXPECT_NEAR(view(kTourHand).transform().xScale(), 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(view(kTourStepLabel).center().x, 375.0 / 2);
}

class EarlyTap : public Tour, public ::testing::WithParamInterface<double> {};

TEST_P(EarlyTap, DuringTheIntroDoesNothing) {
    tapAt(GetParam());
    EXPECT_FALSE(tour.takesTouches());
    at(kFirstTaps - 0.01);
    EXPECT_EQ(tour.step(), 1);
    EXPECT_TRUE(tour.blockInfoTouch());
    at(kFirstTaps);
    EXPECT_TRUE(tour.takesTouches());
    EXPECT_TRUE(tour.isContinueLabelPulsing());
    // Nothing of the early tap was kept: the text only changes after a tap now.
    at(8);
    EXPECT_EQ(tour.step(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, EarlyTap, ::testing::Values(0.3, 1.2, 2.1, 3.0, 4.05));

TEST_F(Tour, TheHandTapsOnAThreeSecondCycleUntilTheFirstStepIsTapped) {
    // "handIcon", "handIconTouch", "handIcon", a second each, from the moment the hand arrived (2.1 s).
    const std::vector<std::pair<double, const char*>> frames{
        {2.1, kHandPicture}, {3.05, kHandPicture},     {3.1, kHandTouchPicture}, {4.1, kHandPicture},
        {5.1, kHandPicture}, {6.1, kHandTouchPicture}, {7.1, kHandPicture}};
    for (const auto& [t, expected] : frames) {
        at(t);
        EXPECT_EQ(picture(kTourHand), expected) << "at " << t;
    }
    EXPECT_TRUE(tour.isTapAnimating(kTourHand));
    tapAt(7.1);
    EXPECT_FALSE(tour.isTapAnimating(kTourHand));
}

TEST_F(Tour, TapToContinuePulsesWhileTapsAreTakenAndFadesWhenTheyAreNot) {
    // The values are where each half of the pulse is heading (the screen eases towards them).
    at(kFirstTaps);
    EXPECT_NEAR(view(kTourContinueLabel).alpha(), 0.8, 1e-9);
    at(kFirstTaps + 0.6);
    EXPECT_NEAR(view(kTourContinueLabel).alpha(), 1.0, 1e-9);
    at(kFirstTaps + 1.2);
    EXPECT_NEAR(view(kTourContinueLabel).alpha(), 0.8, 1e-9);
    tour.handleInfoImageScreens();
    EXPECT_FALSE(tour.isContinueLabelPulsing());
    EXPECT_DOUBLE_EQ(view(kTourContinueLabel).alpha(), 0);
}

TEST_F(Tour, TheFirstStepMovesOnAtOnceAndTheMoveStepTakesTapsAfterItsTextIsIn) {
    tapAt(kFirstTaps);
    EXPECT_TRUE(tour.blockInfoTouch());
    EXPECT_NEAR(view(kTourHand).transform().xScale(), 1.1, 1e-9);
    // Out to the left in 0.9 s, back with the new text in 0.9 s more.
    expectStepAt(2, kFirstTaps + 0.9);
    at(kFirstTaps + 1.8);
    EXPECT_DOUBLE_EQ(view(kTourStepLabel).center().x, 375.0 / 2);
    EXPECT_EQ(picture(kTourHand), kHandTouchPicture);
    at(kFirstTaps + 2.2);
    EXPECT_EQ(picture(kTourHand), kHandMovePicture);
    EXPECT_NEAR(tour.scene().element(kTourHand)->pictureFade, 0.2, 1e-9);
    // Taps again 1.0 s after the text is in.
    at(kFirstTaps + 2.79);
    EXPECT_FALSE(tour.takesTouches());
    at(kFirstTaps + 2.8);
    EXPECT_TRUE(tour.takesTouches());
}

TEST_F(Tour, TheMoveLoopGoesLeftUpAndBackByFiftyPoints) {
    tapAt(kFirstTaps);
    // The loop starts once the moving hand's picture is in, 2.4 s after the tap.
    // Each phase's target is set as the phase begins.
    const double loop = kFirstTaps + 2.4;
    at(loop - 0.01);
    const Point start = view(kTourHand).center();
    const std::vector<std::pair<double, Point>> phases{{0, {start.x - 50, start.y}},
                                                       {0.9, {start.x - 50, start.y - 50}},
                                                       {1.8, start},
                                                       {2.7, {start.x - 50, start.y}}};
    for (const auto& [after, expected] : phases) {
        at(loop + after);
        EXPECT_DOUBLE_EQ(view(kTourHand).center().x, expected.x) << after;
        EXPECT_DOUBLE_EQ(view(kTourHand).center().y, expected.y) << after;
    }
}

// A tap in a looping step is answered when the loop's cycle ends; the text changes 0.9 s after that.
struct LoopCase {
    const char* name;
    int step;
    // When the tap comes, and when the next step's text shows.
    double tap;
    double nextText;
};

class LoopTap : public Tour, public ::testing::WithParamInterface<LoopCase> {
  protected:
    // Walks to the step with the earliest taps: the move step's loop cycles end at 9.2, 11.9, 14.6 s; the
    // move step tapped at 6.9 s gives a resize loop whose cycles end at 17.0, 23.0, 29.0 s.
    void reach(int step) {
        tapAt(kFirstTaps);
        if (step == 2) return;
        tapAt(6.9);
        ASSERT_NEAR(whenStep(3, 6.9, 11), 10.1, 1e-6);
    }
};

TEST_P(LoopTap, IsAnsweredWhenTheCycleEnds) {
    const LoopCase& c = GetParam();
    reach(c.step);
    at(c.tap);
    ASSERT_TRUE(tour.takesTouches()) << c.name;
    tour.handleInfoImageScreens();
    EXPECT_TRUE(tour.stopInfoAnimation());
    EXPECT_FALSE(tour.takesTouches());
    // Further taps meanwhile do nothing.
    tour.handleInfoImageScreens();
    at(c.tap + 0.05);
    tour.handleInfoImageScreens();
    expectStepAt(c.step + 1, c.nextText);
    EXPECT_FALSE(tour.stopInfoAnimation());
}

INSTANTIATE_TEST_SUITE_P(Moments, LoopTap,
                         ::testing::Values(LoopCase{"move step, as soon as taps are taken", 2, 6.9, 10.1},
                                           LoopCase{"move step, just after a cycle ended", 2, 9.3, 12.8},
                                           LoopCase{"move step, at the end of a cycle", 2, 11.85, 12.8},
                                           LoopCase{"resize step, as soon as taps are taken", 3, 17.05, 23.9},
                                           LoopCase{"resize step, late in the cycle", 3, 22.9, 23.9},
                                           LoopCase{"resize step, in the next cycle", 3, 23.1, 29.9}),
                         [](const auto& test) { return std::to_string(test.index); });

TEST_F(Tour, TheResizeStepTurnsTheHandsTowardsEachOtherAndPinches) {
    tapAt(kFirstTaps);
    tapAt(6.9);
    at(9.2);
    EXPECT_EQ(picture(kTourSecondHand), kHandPicture);
    EXPECT_TRUE(tour.scene().element(kTourSecondHand)->mirrored);
    // They take their places while the text comes back (10.1 s to 11.0 s).
    at(10.5);
    const View& hand = view(kTourHand);
    const View& second = view(kTourSecondHand);
    EXPECT_NEAR(hand.transform().rotationAngle(), -std::numbers::pi / 6, 1e-9);
    EXPECT_NEAR(second.transform().rotationAngle(), std::numbers::pi / 6, 1e-9);
    EXPECT_LT(second.center().x, hand.center().x);
    EXPECT_DOUBLE_EQ(hand.center().y, second.center().y);
    const Point h0 = hand.center(), s0 = second.center();
    // Towards each other by 30 points over 3 s from 11.0 s, back over 3 s more.
    at(11.0);
    EXPECT_DOUBLE_EQ(hand.center().x, h0.x - 30);
    EXPECT_DOUBLE_EQ(hand.center().y, h0.y + 30);
    EXPECT_DOUBLE_EQ(second.center().x, s0.x + 30);
    EXPECT_DOUBLE_EQ(second.center().y, s0.y - 30);
    at(14.0);
    EXPECT_DOUBLE_EQ(hand.center().x, h0.x);
    EXPECT_DOUBLE_EQ(second.center().x, s0.x);
    // "Tap to continue" has faded out 1.5 s after the text came in, with taps still blocked until the
    // first cycle ends.
    EXPECT_DOUBLE_EQ(view(kTourContinueLabel).alpha(), 0);
    at(16.99);
    EXPECT_FALSE(tour.takesTouches());
    at(17.0);
    EXPECT_TRUE(tour.takesTouches());
}

class LastStep : public Tour {
  protected:
    // Steps tapped as early as they take it: the import step begins at 23.0 s, its text shows at 23.9 s
    // and it takes taps from 28.3 s (3.5 s after the import picture is in).
    void SetUp() override {
        tapAt(kFirstTaps);
        tapAt(6.9);
        tapAt(17.05);
        at(23.0);
        ASSERT_TRUE(tour.scene().view(kTourUpperPane)) << "the import step has begun";
        ASSERT_EQ(tour.step(), 3);
    }
};

TEST_F(LastStep, DimsTheCanvasFullyTheControlsHalfAndPointsAtTheImportButton) {
    at(24.8);
    const auto* overlay = tour.scene().view(kTourOverlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->backgroundColor(), std::optional<Color>(Color::clear()));
    EXPECT_DOUBLE_EQ(view(kTourUpperPane).frame().size.height, 480);
    EXPECT_DOUBLE_EQ(view(kTourLowerPane).frame().origin.y, 480);
    EXPECT_DOUBLE_EQ(view(kTourLowerPane).alpha(), 0.5);
    const View& pointer = view(kTourSecondHand);
    EXPECT_NEAR(pointer.transform().rotationAngle(), -1.6534698176788385, 1e-9);
    EXPECT_NEAR(pointer.transform().xScale(), 0.7, 1e-9);
    // Its finger (the picture's top, turned to the left) at the button, on the button's line.
    EXPECT_DOUBLE_EQ(pointer.center().y, 560);
    EXPECT_GT(pointer.center().x, 30);
    EXPECT_EQ(picture(kTourHand), kImportPicture);
    EXPECT_NEAR(view(kTourHand).transform().xScale(), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(view(kTourHand).center().x, 375.0 / 2);
    EXPECT_TRUE(tour.isTapAnimating(kTourSecondHand));
}

TEST_F(LastStep, NeedsTwoTapsAndGivesTheGesturesBackAsItSlidesAway) {
    // Taps during the change of step and before the label's time are not taken, so they cannot count.
    for (const double t : {23.1, 24.0, 26.0, 28.25}) {
        tapAt(t);
        EXPECT_FALSE(tour.stopInfoAnimation()) << t;
    }
    at(28.3);
    ASSERT_TRUE(tour.takesTouches());
    tour.handleInfoImageScreens();
    EXPECT_TRUE(tour.stopInfoAnimation());
    EXPECT_TRUE(tour.takesTouches());
    at(40);
    EXPECT_TRUE(tour.isRunning()) << "one tap is not enough";
    EXPECT_TRUE(gesturesOff);

    tour.handleInfoImageScreens();
    EXPECT_FALSE(gesturesOff);
    EXPECT_FALSE(tour.isTapAnimating(kTourSecondHand));
    EXPECT_DOUBLE_EQ(view(kTourOverlay).center().y, 667.0 / 2 - 667);
    EXPECT_DOUBLE_EQ(view(kTourTitleLabel).alpha(), 0);
    at(40.89);
    EXPECT_TRUE(tour.isRunning());
    at(40.9);
    EXPECT_FALSE(tour.isRunning());
    EXPECT_TRUE(tour.scene().empty());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(tour.idle());
    EXPECT_EQ(clock.pendingCount(), 0u);
    // Touches are not the tour's any more.
    tour.handleInfoImageScreens();
    EXPECT_FALSE(tour.takesTouches());
}

class Skip : public Tour, public ::testing::WithParamInterface<double> {};

TEST_P(Skip, EndsTheTourAtOnceWithNothingLeftScheduled) {
    // Taps as early as each step takes them, then Escape (or the editor closing) at the moment given.
    for (const double t : {kFirstTaps, 6.9, 17.05, 28.3}) {
        if (t > GetParam()) break;
        tapAt(t);
    }
    at(GetParam());
    ASSERT_TRUE(tour.isRunning());
    tour.skip();
    EXPECT_FALSE(tour.isRunning());
    EXPECT_FALSE(gesturesOff);
    EXPECT_TRUE(tour.scene().empty());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(tour.idle());
    EXPECT_EQ(clock.pendingCount(), 0u) << "a loop or timer of the tour is still scheduled";
    at(GetParam() + 60);
    EXPECT_TRUE(tour.scene().empty());
    EXPECT_EQ(ended, 1);
    // A skipped tour does not come back by a tap.
    tour.handleInfoImageScreens();
    EXPECT_FALSE(tour.isRunning());
}

// The intro, the first step pulsing, the move loop, the resize loop, the import step's hand tapping.
INSTANTIATE_TEST_SUITE_P(Moments, Skip, ::testing::Values(0.5, 5.0, 10.5, 20.0, 26.0, 30.0));

TEST_F(Tour, DestroyedMidWayTakesItsTimersWithIt) {
    testing::ManualClock own;
    Animator ownAnimator{own};
    {
        GuidedTour closing{TourServices{own, ownAnimator, device}, TourHooks{}};
        closing.showAnimatedInfoGuide();
        own.advance(5);
        closing.handleInfoImageScreens();
        own.advance(4);
    }
    EXPECT_EQ(own.pendingCount(), 0u);
}

// A window resized mid-tour, at each step: the tour lays itself out on the new screen, and what it does
// next goes there too. The phone's screen becomes a tablet's, landscape.
struct ResizeCase {
    const char* name;
    std::vector<double> taps;
    double resizeAt;
    int step;
};

class ResizedMidTour : public Tour, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizedMidTour, LaysItselfOutOnTheNewScreen) {
    const ResizeCase& c = GetParam();
    for (const double t : c.taps) tapAt(t);
    at(c.resizeAt);
    ASSERT_EQ(tour.step(), c.step);
    layout = TourLayout{{1024, 768}, Rect::make(0, 724, 1024, 44), 560, Point{40, 660}};
    tour.screenDidResize();
    EXPECT_EQ(tour.scene().root().bounds().size, (Size{1024, 768}));
    // The overlay covers the new screen; the bar's text stands on the new toolbar.
    const Rect overlay = view(kTourOverlay).frame();
    EXPECT_NEAR(overlay.minX(), 0, 1e-6);
    EXPECT_NEAR(overlay.minY(), 0, 1e-6);
    EXPECT_NEAR(overlay.maxX(), 1024, 1e-6);
    EXPECT_NEAR(overlay.maxY(), 768, 1e-6);
    EXPECT_DOUBLE_EQ(view(kTourContinueLabel).center().y, 746);
    EXPECT_DOUBLE_EQ(view(kTourTitleLabel).center().x, 512);
    // Some seconds on, everything the tour shows is on the new screen and in its places.
    at(c.resizeAt + 3);
    const Rect screen = Rect::make(-1, -1, 1026, 770);
    const double handY = 768.0 / 2 - tour.metrics().riseOffset;
    switch (c.step) {
    case 1:
        EXPECT_DOUBLE_EQ(view(kTourHand).center().x, 512);
        EXPECT_DOUBLE_EQ(view(kTourHand).center().y, handY);
        break;
    case 2:
        // On its loop around the new resting place.
        EXPECT_LE(std::abs(view(kTourHand).center().x - 512), tour.metrics().moveDistance + 1e-9);
        EXPECT_LE(std::abs(view(kTourHand).center().y - handY), tour.metrics().moveDistance + 1e-9);
        break;
    case 3:
        for (const char* hand : {kTourHand, kTourSecondHand})
            EXPECT_LE(std::abs(view(hand).center().y - handY), tour.metrics().resizeDistance + 1e-9) << hand;
        EXPECT_GT(view(kTourHand).center().x, 512);
        EXPECT_LT(view(kTourSecondHand).center().x, 512);
        break;
    default:
        EXPECT_DOUBLE_EQ(view(kTourHand).center().x, 512);
        EXPECT_DOUBLE_EQ(view(kTourHand).center().y, handY);
        EXPECT_DOUBLE_EQ(view(kTourUpperPane).frame().size.height, 560);
        EXPECT_EQ(view(kTourLowerPane).frame(), Rect::make(0, 560, 1024, 208));
        EXPECT_DOUBLE_EQ(view(kTourSecondHand).center().y, 660);
        EXPECT_GT(view(kTourSecondHand).center().x, 40);
        break;
    }
    // The second hand waits off the screen's left edge until the resize step.
    EXPECT_TRUE(screen.contains(view(kTourHand).center()));
    if (c.step >= 3) {
        EXPECT_TRUE(screen.contains(view(kTourSecondHand).center()));
    }
    EXPECT_TRUE(screen.contains(view(kTourStepLabel).center()));
}

INSTANTIATE_TEST_SUITE_P(Steps, ResizedMidTour,
                         ::testing::Values(ResizeCase{"first", {}, 5.0, 1},
                                           ResizeCase{"move", {kFirstTaps}, 8.0, 2},
                                           ResizeCase{"resize", {kFirstTaps, 6.9}, 13.0, 3},
                                           ResizeCase{"import", {kFirstTaps, 6.9, 17.05}, 25.0, 4}),
                         [](const ::testing::TestParamInfo<ResizeCase>& param) { return std::string(param.param.name); });

TEST(TourSizes, AreThoseOfTheClassInForceWhenTheTourStarts) {
    // A desktop window resized from a phone's size to a tablet's between the editor's start and its
    // first content.
    testing::ManualClock clock;
    Animator animator{clock};
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    GuidedTour tour{TourServices{clock, animator, device}, TourHooks{}};
    device = DeviceInfo{Idiom::Pad, {768, 1024}, 2, 0, false};
    tour.showAnimatedInfoGuide();
    EXPECT_EQ(tour.metrics().handSize, 220);
    clock.advance(1.2);
    EXPECT_DOUBLE_EQ(tour.scene().view(kTourHand)->bounds().size.width, 220);
    EXPECT_DOUBLE_EQ(tour.scene().label(kTourTitleLabel)->font.pointSize, 36);
}

} // namespace
} // namespace plakio::tips
