// Which recognisers get which fingers, which of them may act together, and what happens when views and
// recognisers go away in the middle of a gesture.
#include "gesture_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace plakio;
using namespace plakio::gesture_testing;

namespace {

constexpr double kPi = std::numbers::pi;
// The start point shared by most gestures below.
const Point kMid{200, 400};

// The editor's screen: pan, pinch and rotation on the screen view, the rotation answering yes to acting
// alongside anything.
struct EditorScreen : Screen {
    // All three recognisers sit on the root view. Only the rotation's delegate allows acting
    // together, so pan and pinch still exclude each other. Passing false removes even that.
    EditorScreen(bool rotationDelegate = true) {
        pan = attach<PanGestureRecognizer>(*root, "pan");
        pinch = attach<PinchGestureRecognizer>(*root, "pinch");
        rotation = attach<RotationGestureRecognizer>(*root, "rotation");
        if (rotationDelegate) rotation->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    }
    std::shared_ptr<PanGestureRecognizer> pan;
    std::shared_ptr<PinchGestureRecognizer> pinch;
    std::shared_ptr<RotationGestureRecognizer> rotation;
};

// Each expected string is the sequence of state letters logged for that recogniser. "" means it
// never fired, "BCE" is one full run, and the cases described as cancelled end in "X".
struct ArbitrationCase {
    const char* what;
    bool rotationDelegate;
    Script script;
    const char* pan;
    const char* pinch;
    const char* rotation;
};

// One finger goes down at from, glides to to in the given number of moves, and lifts at to.
Script drag(Point from, Point to, int steps = 20) {
    return Script{down(1, from)} + glide({{1, from, to}}, steps) + Script{up(1, to)};
}

} // namespace

TEST(Arbitration, PanAndPinchExcludeEachOtherRotationCombinesWithBoth) {
    const Point moved = kMid.translated(80, 60);
    // The traced pattern: whichever of pan and pinch begins first keeps the gesture and the other
    // stays silent, while rotation joins either one. Without the delegate, the last case shows
    // rotation losing to the pinch.
    const std::vector<ArbitrationCase> cases = {
        {"one finger drags", true, drag(kMid, moved), "BCE", "", ""},
        {"two fingers spread in place", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 250, 0, kMid) + twoUp(kMid, 250, 0), "", "BCE", ""},
        {"two fingers drag together", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, 0, moved) + twoUp(moved, 100, 0), "BCE", "",
         ""},
        {"spread first, then drag: the pinch keeps the gesture", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 200, 0, kMid) +
             twoFingers(kMid, 200, 0, 200, 0, moved) + twoUp(moved, 200, 0),
         "", "BCE", ""},
        {"drag first, then spread: the pan keeps the gesture", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, 0, moved) +
             twoFingers(moved, 100, 0, 250, 0, moved) + twoUp(moved, 250, 0),
         "BCE", "", ""},
        {"turn in place", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, kPi / 2, kMid) + twoUp(kMid, 100, kPi / 2), "",
         "", "BCE"},
        {"turn while dragging: pan and rotation together", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, 1.2, moved, 40) + twoUp(moved, 100, 1.2),
         "BCE", "", "BCE"},
        {"turn while spreading: pinch and rotation together", true,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 250, 1.2, kMid, 40) + twoUp(kMid, 250, 1.2), "",
         "BCE", "BCE"},
        {"without the delegate, rotation and pinch exclude each other too", false,
         twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 250, 1.2, kMid, 40) + twoUp(kMid, 250, 1.2), "",
         "BCE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorScreen s(c.rotationDelegate);
        s.run(c.script);
        EXPECT_EQ(s.log.states("pan"), c.pan);
        EXPECT_EQ(s.log.states("pinch"), c.pinch);
        EXPECT_EQ(s.log.states("rotation"), c.rotation);
        // Every script lifts all fingers, so no touch may stay tracked after the run.
        EXPECT_EQ(s.dispatcher.activeTouchCount(), 0u);
    }
}

// Pan and rotation run together. Each must report only its own motion: the pan reports the full
// (80, -60) shift of the moved point, and the rotation reports 0.9 radians, both to within
// rounding.
TEST(Arbitration, CombinedGesturesReportTheirOwnValues) {
    EditorScreen s;
    const Point moved = kMid.translated(80, -60);
    s.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, 0.9, moved, 40) + twoUp(moved, 100, 0.9));
    const auto pan = s.log.of("pan");
    const auto rotation = s.log.of("rotation");
    ASSERT_FALSE(pan.empty());
    ASSERT_FALSE(rotation.empty());
    EXPECT_NEAR(pan.back().translation.x, 80, 1e-9);
    EXPECT_NEAR(pan.back().translation.y, -60, 1e-9);
    EXPECT_NEAR(rotation.back().rotation, 0.9, 1e-9);
}

// left covers x 0 to 200 and right covers 200 to 400, so fingers landing on either side of x = 200
// are hit-tested to different children. Only the root, their common ancestor, receives both
// fingers.
TEST(Delivery, TwoFingersOnDifferentChildrenReachTheCommonAncestor) {
    EditorScreen s;
    auto left = std::make_shared<View>(Rect::make(0, 0, 200, 800));
    auto right = std::make_shared<View>(Rect::make(200, 0, 200, 800));
    s.root->addSubview(left);
    s.root->addSubview(right);
    // A pinch on one child only ever sees one of the fingers.
    auto childPinch = s.attach<PinchGestureRecognizer>(*left, "childPinch");
    // The delegate allows acting together, so childPinch is not blocked by arbitration. It stays
    // silent because it only ever gets one finger.
    childPinch->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    s.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 300, 0, kMid) + twoUp(kMid, 300, 0));
    EXPECT_EQ(s.log.states("pinch"), "BCE");
    EXPECT_EQ(s.log.states("childPinch"), "");
}

TEST(Delivery, HitTestPicksTheFrontVisibleViewAndItsAncestors) {
    Screen s;
    auto back = std::make_shared<View>(Rect::make(0, 0, 300, 300));
    auto front = std::make_shared<View>(Rect::make(100, 100, 100, 100));
    s.root->addSubview(back);
    s.root->addSubview(front);
    s.attach<TapGestureRecognizer>(*back, "back");
    s.attach<TapGestureRecognizer>(*front, "front");
    auto tapAt = [&](Point p) { s.run({down(1, p), wait(0.05), up(1, p)}); };

    // Traced: (150,150) hits front, and (50,50) hits only back. With front hidden, (150,150) falls
    // through to back. With front shown but not interactive, (160,160) also goes to back.
    // (350,350) lies outside back and reaches only the root, which has no tap here. (900,900) hits
    // nothing. Totals: front 1, back 3.
    tapAt({150, 150});
    tapAt({50, 50});
    front->setHidden(true);
    tapAt({150, 150});
    front->setHidden(false);
    front->setUserInteractionEnabled(false);
    tapAt({160, 160});
    tapAt({350, 350}); // on the root only
    tapAt({900, 900}); // outside the window
    EXPECT_EQ(s.log.of("front").size(), 1u);
    EXPECT_EQ(s.log.of("back").size(), 3u);
}

TEST(Delivery, OneTapSelectsOnceHoweverManyTapRecognisersPileUp) {
    Screen s;
    auto layer = std::make_shared<View>(Rect::make(50, 50, 200, 200));
    s.root->addSubview(layer);
    // Tap targets are refreshed by adding new recognisers each time; the canvas has one of its own.
    int calls = 0;
    std::vector<const View*> views;
    for (int i = 0; i < 4; ++i) {
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->setAction([&](GestureRecognizer& g) {
            ++calls;
            views.push_back(g.view());
        });
        // Recognisers 0 to 2 go on the layer and recogniser 3 on the root, so one touch on the
        // layer reaches all four.
        s.dispatcher.addGestureRecognizer(i == 3 ? *s.root : *layer, tap);
    }
    // (100,100) lies inside the layer, which spans 50 to 250 on both axes. Only one action runs,
    // and it belongs to a recogniser on the layer.
    s.run({down(1, {100, 100}), wait(0.1), up(1, {100, 100})});
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views.front(), layer.get()); // the touched view's own recogniser goes first
}

TEST(Delivery, TapAndPanShareAFinger) {
    struct Case {
        const char* what;
        Point to;
        const char* tap;
        const char* pan;
    };
    // kMid lies inside the layer. A move of (4,5) still counts as a tap, while a 40-point drag
    // lets the pan begin and the tap logs nothing.
    for (Case c : {Case{"click", kMid, "R", ""}, Case{"tiny drag", kMid.translated(4, 5), "R", ""},
                   Case{"drag", kMid.translated(40, 0), "", "BCE"}}) {
        SCOPED_TRACE(c.what);
        Screen s;
        auto layer = std::make_shared<View>(Rect::make(100, 300, 200, 200));
        s.root->addSubview(layer);
        s.attach<TapGestureRecognizer>(*layer, "tap");
        s.attach<PanGestureRecognizer>(*s.root, "pan");
        s.run(drag(kMid, c.to, 5));
        EXPECT_EQ(s.log.states("tap"), c.tap);
        EXPECT_EQ(s.log.states("pan"), c.pan);
    }
}

TEST(Delivery, APanThatLeavesTheTouchAreaStillReportsItsEnd) {
    Screen s;
    auto touchView = std::make_shared<View>(Rect::make(0, 100, 400, 500));
    s.root->addSubview(touchView);
    auto pan = s.attach<PanGestureRecognizer>(*s.root, "pan");
    Point endInTouchView;
    bool endedInside = true;
    pan->setAction([&](GestureRecognizer& g) {
        // The action pushes its own log entry, with the window location, so the states check below
        // still sees each call.
        s.log.calls.push_back({"pan", g.state(), {}, 1, 0, g.locationInWindow()});
        if (g.state() == GestureState::Ended) {
            endInTouchView = g.locationInView(touchView.get());
            endedInside = touchView->pointInside(endInTouchView);
        }
    });
    // From inside the touch view to below it and then past the window's edge.
    s.run(drag({200, 300}, {200, 950}, 30));
    EXPECT_EQ(s.log.states("pan"), "BCE");
    EXPECT_FALSE(endedInside);
    // Traced: the finger ends at window y 950. The touch view starts at y 100, so its local y is
    // 850, which is past its height of 500, and pointInside is false.
    EXPECT_DOUBLE_EQ(endInTouchView.y, 850);
}

TEST(Delivery, DelegatesAndEnabledFlagChooseWhoListens) {
    Screen s;
    auto refusing = s.attach<PanGestureRecognizer>(*s.root, "refusing");
    // Accepts only touches below y 500. The first drag, at y 100 to 200, is refused, and the
    // second, at 600 to 700, is accepted.
    refusing->shouldReceiveTouch = [](const GestureRecognizer&, Point p) { return p.y > 500; };
    auto disabled = s.attach<PanGestureRecognizer>(*s.root, "disabled");
    disabled->setEnabled(false);
    // Both answer yes to everything so each one's fate is its own.
    refusing->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    disabled->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    s.run(drag({100, 100}, {100, 200}));
    EXPECT_EQ(s.log.states("refusing"), "");
    s.run(drag({100, 600}, {100, 700}));
    EXPECT_EQ(s.log.states("refusing"), "BCE");
    EXPECT_EQ(s.log.states("disabled"), "");

    // Switched off in the middle of a gesture, it is cancelled and hears nothing more.
    disabled->setEnabled(true);
    // Cleared so that the states below reflect only the gesture that follows.
    s.log.calls.clear();
    s.run(Script{down(1, {100, 100})} + glide({{1, {100, 100}, {100, 200}}}));
    // Disabled between two runs while finger 1 is still down and the pan has begun and changed.
    // The next move brings the cancellation "X" and nothing after it.
    disabled->setEnabled(false);
    s.run(glide({{1, {100, 200}, {100, 300}}}) + Script{up(1, {100, 300})});
    EXPECT_EQ(s.log.states("disabled"), "BCX");
}

TEST(Delivery, FramesWithAFingerTwiceAreSplitInOrder) {
    Screen s;
    s.attach<TapGestureRecognizer>(*s.root, "tap");
    // One frame carries both the start and the end of finger 7. Handled in order, they form a
    // single tap, which logs "R".
    s.dispatcher.handleTouches({TouchEvent{7, TouchPhase::Began, kMid, 0, nullptr},
                                TouchEvent{7, TouchPhase::Ended, kMid, 0.05, nullptr}});
    EXPECT_EQ(s.log.states("tap"), "R");
    // Stray moves and ends of fingers never seen are ignored.
    s.dispatcher.handleTouch(TouchEvent{9, TouchPhase::Moved, kMid, 0.1, nullptr});
    s.dispatcher.handleTouch(TouchEvent{9, TouchPhase::Ended, kMid, 0.1, nullptr});
    EXPECT_EQ(s.dispatcher.activeTouchCount(), 0u);
    EXPECT_EQ(s.log.calls.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// Going away

TEST(Removal, RecognisersAndViewsMayGoAwayMidGesture) {
    const Point start{100, 100};
    // The first half begins a pan on the child by moving 50 down. The second half finishes that
    // move, lifts, then starts a fresh drag 50 to the right from the same point, which shows
    // whether the pan still listens afterwards.
    const Script firstHalf = Script{down(1, start)} + glide({{1, start, start.translated(0, 50)}});
    const Script secondHalf = glide({{1, start.translated(0, 50), start.translated(0, 100)}}) +
                              Script{up(1, start.translated(0, 100)), down(1, start)} +
                              glide({{1, start, start.translated(50, 0)}}) +
                              Script{up(1, start.translated(50, 0))};

    struct Case {
        const char* what;
        void (*between)(Screen&, std::shared_ptr<View>&);
        const char* states; // of the pan on the child
        // How many recognisers the dispatcher still holds after the second half.
        size_t recognizersAfter;
    };
    const Case cases[] = {
        {"recogniser removed: stops silently",
         [](Screen& s, std::shared_ptr<View>& child) { s.dispatcher.removeGestureRecognizers(*child); }, "BC",
         0},
        {"view destroyed: dropped silently",
         [](Screen&, std::shared_ptr<View>& child) {
             // Taken out of the tree and released here, so nothing keeps the view alive. The
             // dispatcher drops its recogniser without a cancel callback.
             child->removeFromSuperview();
             child.reset();
         },
         "BC", 0},
        {"view taken out of the window: cancelled",
         [](Screen&, std::shared_ptr<View>& child) { child->removeFromSuperview(); }, "BCX", 1},
        {"view moved to another parent in the window: carries on",
         [](Screen& s, std::shared_ptr<View>& child) {
             // The new parent covers the same area as the child, so the start point still reaches
             // the child. The running pan ends normally, and the second drag gives a second "BCE".
             auto other = std::make_shared<View>(Rect::make(0, 0, 300, 300));
             s.root->addSubview(other);
             other->addSubview(child);
         },
         "BCEBCE", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        auto child = std::make_shared<View>(Rect::make(0, 0, 300, 300));
        s.root->addSubview(child);
        s.attach<PanGestureRecognizer>(*child, "pan");
        s.run(firstHalf);
        // The child is passed by reference so that reset takes effect on this test's pointer.
        c.between(s, child);
        s.run(secondHalf);
        EXPECT_EQ(s.log.states("pan"), c.states);
        EXPECT_EQ(s.dispatcher.recognizerCount(), c.recognizersAfter);
    }
}

TEST(Removal, AnActionMayRemoveItsOwnViewAndRecognisers) {
    Screen s;
    auto layer = std::make_shared<View>(Rect::make(0, 0, 200, 200));
    s.root->addSubview(layer);
    auto tap = std::make_shared<TapGestureRecognizer>();
    auto pan = std::make_shared<PanGestureRecognizer>();
    int taps = 0;
    tap->setAction([&](GestureRecognizer&) {
        ++taps;
        // Runs inside the dispatcher's own delivery: it removes the layer's recognisers and
        // releases the last owner of the view in the middle of handling the tap.
        s.dispatcher.removeGestureRecognizers(*layer);
        layer->removeFromSuperview();
        layer.reset();
    });
    s.dispatcher.addGestureRecognizer(*layer, tap);
    s.dispatcher.addGestureRecognizer(*layer, pan);
    std::weak_ptr<TapGestureRecognizer> watchTap = tap;
    // Only the dispatcher now holds the recognisers. watchTap expiring after the run shows the tap
    // is freed once removed.
    tap.reset();
    pan.reset();
    s.run({down(1, {50, 50}), wait(0.05), up(1, {50, 50})});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(watchTap.expired());
    EXPECT_EQ(s.dispatcher.recognizerCount(), 0u);
    // The layer is gone, so a second tap at the same point reaches no recogniser.
    s.run({down(1, {50, 50}), wait(0.05), up(1, {50, 50})});
    EXPECT_EQ(taps, 1);
}

TEST(Removal, RecognisersOutliveTheirDispatcher) {
    auto root = std::make_shared<View>(Rect::make(0, 0, 400, 800));
    auto pan = std::make_shared<PanGestureRecognizer>();
    std::string seen;
    pan->setAction([&](GestureRecognizer& g) { seen.push_back(letter(g.state())); });
    {
        TouchDispatcher dispatcher(*root);
        dispatcher.addGestureRecognizer(*root, pan);
        dispatcher.handleTouch(TouchEvent{1, TouchPhase::Began, {10, 10}, 0, nullptr});
        dispatcher.handleTouch(TouchEvent{1, TouchPhase::Moved, {10, 60}, 0.1, nullptr});
    }
    EXPECT_EQ(seen, "B");
    EXPECT_EQ(pan->arbiter(), nullptr);
    EXPECT_EQ(pan->state(), GestureState::Possible);
    // A new dispatcher starts it afresh.
    TouchDispatcher again(*root);
    again.addGestureRecognizer(*root, pan);
    again.handleTouch(TouchEvent{1, TouchPhase::Began, {10, 10}, 1, nullptr});
    again.handleTouch(TouchEvent{1, TouchPhase::Moved, {10, 60}, 1.1, nullptr});
    again.handleTouch(TouchEvent{1, TouchPhase::Ended, {10, 60}, 1.2, nullptr});
    // With the new dispatcher, one move gives "B" and the lift gives "E", with no change in
    // between, so the record reads "BBE".
    EXPECT_EQ(seen, "BBE");
    EXPECT_DOUBLE_EQ(pan->translationInView(nullptr).y, 0); // reset once the fingers are gone
}

TEST(Removal, CancellingAllTouchesCancelsRunningGestures) {
    EditorScreen s;
    s.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 200, 0.8, kMid));
    // Fingers are still down with pinch and rotation running. Cancelling at the clock's current
    // time cancels both and clears every tracked touch.
    s.dispatcher.cancelAllTouches(s.clock.now());
    EXPECT_EQ(s.log.states("pinch"), "BCX");
    EXPECT_EQ(s.log.states("rotation"), "BCX");
    EXPECT_EQ(s.dispatcher.activeTouchCount(), 0u);
}
