// The recognisers one at a time: which finger scripts make which gesture, and the values they report.
#include "gesture_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <numbers>

using namespace plakio;
using namespace plakio::gesture_testing;

namespace {

// The centre of the 400 by 800 root view that every Screen builds.
constexpr double kPi = std::numbers::pi;
const Point kMid{200, 400};

// SwipeRight attaches a swipe recogniser with its direction left as constructed; the cases expect
// that to answer a rightward flick.
enum class Kind { Tap, Pan, Pinch, Rotation, SwipeRight };

// Every kind is logged under the same name "g", so each table row compares a single state string.
std::shared_ptr<GestureRecognizer> attachKind(Screen& s, Kind kind) {
    switch (kind) {
    case Kind::Tap:
        return s.attach<TapGestureRecognizer>(*s.root, "g");
    case Kind::Pan:
        return s.attach<PanGestureRecognizer>(*s.root, "g");
    case Kind::Pinch:
        return s.attach<PinchGestureRecognizer>(*s.root, "g");
    case Kind::Rotation:
        return s.attach<RotationGestureRecognizer>(*s.root, "g");
    case Kind::SwipeRight:
        return s.attach<SwipeGestureRecognizer>(*s.root, "g");
    }
    return nullptr;
}

// One table row: a finger script run on a fresh screen that carries a single recogniser of the
// given kind.
struct ScriptCase {
    const char* what;
    Kind kind;
    Script script;
    const char* states; // reported states, repeats folded; "" when the gesture fails
};

// One finger goes down at from, moves in steps spaced frame seconds apart, then lifts at to. With
// the defaults, 20 steps at 1/60 s take a third of a second.
Script drag(Point from, Point to, int steps = 20, double frame = 1.0 / 60) {
    return Script{down(1, from)} + glide({{1, from, to}}, steps, frame) + Script{up(1, to)};
}

} // namespace

// The timings and distances decide the outcomes. The tap wobble moves about 7.8 points and the
// failed tap drag 30. The slow swipe takes 60 steps of 0.05 s, three seconds, while the quick
// flick takes six frames, a tenth of a second.
TEST(GestureScripts, EachRecogniserReportsItsGestureAndNothingElse) {
    const Point a{200, 400};
    const std::vector<ScriptCase> cases = {
        {"quick click is a tap", Kind::Tap, {down(1, a), wait(0.1), up(1, a)}, "R"},
        {"tap allows a small wobble", Kind::Tap, drag(a, a.translated(6, -5), 5), "R"},
        {"tap fails on a drag", Kind::Tap, drag(a, a.translated(30, 0)), ""},
        {"tap fails when held too long", Kind::Tap, {down(1, a), wait(1.0), up(1, a)}, ""},
        {"tap fails with a second finger",
         Kind::Tap,
         {down(1, a), down(2, a.translated(50, 0)), up(1, a)},
         ""},
        {"tap fails when cancelled", Kind::Tap, {down(1, a), cancel(1)}, ""},
        {"pan on a drag", Kind::Pan, drag(a, a.translated(30, 40)), "BCE"},
        {"pan waits for the threshold", Kind::Pan, drag(a, a.translated(6, 6), 5), ""},
        {"pan ends when the finger is cancelled", Kind::Pan,
         Script{down(1, a)} + glide({{1, a, a.translated(0, 50)}}) + Script{cancel(1)}, "BCX"},
        {"pan of two fingers moving together", Kind::Pan,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, 0, a.translated(60, 0)) +
             twoUp(a.translated(60, 0), 100, 0),
         "BCE"},
        {"pan keeps going when one of two fingers lifts", Kind::Pan,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, 0, a.translated(60, 0)) +
             Script{up(2, a.translated(110, 0))} + glide({{1, a.translated(10, 0), a.translated(10, 80)}}) +
             Script{up(1, a.translated(10, 80))},
         "BCE"},
        {"pinch on spreading fingers", Kind::Pinch,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 200, 0, a) + twoUp(a, 200, 0), "BCE"},
        {"pinch ends when a finger lifts", Kind::Pinch,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 200, 0, a) + Script{up(1, a.translated(-100, 0))} +
             glide({{2, a.translated(100, 0), a.translated(150, 0)}}) + Script{up(2, a.translated(150, 0))},
         "BCE"},
        {"no pinch from one finger", Kind::Pinch, drag(a, a.translated(100, 0)), ""},
        {"no pinch from fingers moving together", Kind::Pinch,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, 0, a.translated(80, 80)) +
             twoUp(a.translated(80, 80), 100, 0),
         ""},
        {"rotation on turning fingers", Kind::Rotation,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, kPi / 2, a) + twoUp(a, 100, kPi / 2), "BCE"},
        {"no rotation from spreading fingers", Kind::Rotation,
         twoDown(a, 100, 0.3) + twoFingers(a, 100, 0.3, 250, 0.3, a) + twoUp(a, 250, 0.3), ""},
        {"rotation cancelled", Kind::Rotation,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, 1, a) + Script{cancel(1), cancel(2)}, "BCX"},
        {"swipe on a quick flick", Kind::SwipeRight, drag(a, a.translated(120, 10), 6), "R"},
        {"no swipe when slow", Kind::SwipeRight, drag(a, a.translated(120, 0), 60, 0.05), ""},
        {"no swipe when steep", Kind::SwipeRight, drag(a, a.translated(80, 80), 6), ""},
        {"no swipe when short", Kind::SwipeRight, drag(a, a.translated(40, 0), 3), ""},
        {"no swipe with two fingers", Kind::SwipeRight,
         twoDown(a, 100, 0) + twoFingers(a, 100, 0, 100, 0, a.translated(150, 0), 6) +
             twoUp(a.translated(150, 0), 100, 0),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Screen for each row keeps the clock and the recognisers' state from carrying into
        // the next case.
        Screen s;
        attachKind(s, c.kind);
        s.run(c.script);
        // states folds repeats, so a pan that reports many Changed calls still reads "BCE".
        EXPECT_EQ(s.log.states("g"), c.states);
    }
}

// Both recognisers sit on the root, and each round runs a one-finger drag followed by a two-finger
// pinch.
TEST(GestureScripts, RecognisersAreFreshForEveryTouchSequence) {
    Screen s;
    auto pan = s.attach<PanGestureRecognizer>(*s.root, "pan");
    auto pinch = s.attach<PinchGestureRecognizer>(*s.root, "pinch");
    // Two sequences of each; the second must not carry over the first's values or its end state.
    for (int round = 0; round < 2; ++round) {
        s.run(drag(kMid, kMid.translated(30, 0)));
        s.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 200, 0, kMid) + twoUp(kMid, 200, 0));
    }
    // "BCEBCE" shows each round starting over at Began rather than staying in Ended.
    EXPECT_EQ(s.log.states("pan"), "BCEBCE");
    EXPECT_EQ(s.log.states("pinch"), "BCEBCE");
    // Each Ended value must be that round's own total: a 30-point translation and a spread doubled
    // from 100 to 200.
    for (auto& c : s.log.of("pan")) {
        if (c.state == GestureState::Ended) {
            EXPECT_DOUBLE_EQ(c.translation.x, 30);
        }
    }
    for (auto& c : s.log.of("pinch")) {
        if (c.state == GestureState::Ended) {
            EXPECT_DOUBLE_EQ(c.scale, 2);
        }
    }
    // After the last sequence both recognisers are back in Possible, ready for the next touch.
    EXPECT_EQ(pan->state(), GestureState::Possible);
    EXPECT_EQ(pinch->state(), GestureState::Possible);
}

// ---------------------------------------------------------------------------------------------------------
// Values

TEST(PanValues, TranslationCountsFromTouchDownAndResetsToZero) {
    Screen s;
    auto pan = s.attach<PanGestureRecognizer>(*s.root, "pan");
    s.run(drag(kMid, kMid.translated(30, -40)));
    const auto calls = s.log.of("pan");
    // At least a Began, a Changed and an Ended call are expected from the 20-step drag.
    ASSERT_GE(calls.size(), 3u);
    // The movement before the threshold is part of the first translation.
    EXPECT_GT(std::hypot(calls.front().translation.x, calls.front().translation.y), 10);
    EXPECT_NEAR(calls.back().translation.x, 30, 1e-9);
    EXPECT_NEAR(calls.back().translation.y, -40, 1e-9);
    // The last location is the finger's window position at its final report, which is the drag's
    // end point.
    EXPECT_EQ(calls.back().location, kMid.translated(30, -40));

    // The editor's way: apply the translation and set it back to zero at every callback.
    Screen t;
    // Consumed this way, each callback reads only the movement since the last reset, in the root
    // view. The 17 readings must still add up to the whole drag of (-75, 33).
    auto pan2 = std::make_shared<PanGestureRecognizer>();
    Point moved;
    pan2->setAction([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        const Point d = p.translationInView(t.root.get());
        moved.translate_by(d.x, d.y);
        p.setTranslation({}, t.root.get());
    });
    t.dispatcher.addGestureRecognizer(*t.root, pan2);
    t.run(drag(kMid, kMid.translated(-75, 33), 17));
    EXPECT_NEAR(moved.x, -75, 1e-9);
    EXPECT_NEAR(moved.y, 33, 1e-9);
}

// The fingers start 120 apart and close to 60, so the last scale is 60/120 = 0.5. The first call
// is already below 1, so the scale is measured against the spread at touch-down.
TEST(PinchValues, ScaleIsDistanceOverStartAndSetScaleRebases) {
    Screen s;
    s.attach<PinchGestureRecognizer>(*s.root, "pinch");
    s.run(twoDown(kMid, 120, 0.2) + twoFingers(kMid, 120, 0.2, 60, 0.2, kMid) + twoUp(kMid, 60, 0.2));
    const auto calls = s.log.of("pinch");
    ASSERT_FALSE(calls.empty());
    EXPECT_LT(calls.front().scale, 1);
    EXPECT_NEAR(calls.back().scale, 0.5, 1e-9);
    EXPECT_NEAR(calls.back().location.x, kMid.x, 1e-9); // the centroid of the two fingers

    // Reset to 1 at every callback, the scales multiply up to the whole pinch; and a set value scales on.
    for (double setTo : {1.0, 3.0}) {
        // With setTo 1, each callback's scale is the ratio since the last reset, and the ratios
        // multiply to 300/100 = 3. With setTo 3, base tracks the value just set, so dividing by it
        // recovers the same ratios and the product is still 3.
        Screen t;
        auto pinch = std::make_shared<PinchGestureRecognizer>();
        double product = 1;
        double base = 1;
        double last = 0;
        pinch->setAction([&](GestureRecognizer& g) {
            auto& p = static_cast<PinchGestureRecognizer&>(g);
            last = p.scale();
            product *= p.scale() / base;
            p.setScale(setTo);
            base = setTo;
        });
        t.dispatcher.addGestureRecognizer(*t.root, pinch);
        t.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 300, 0, kMid, 23) + twoUp(kMid, 300, 0));
        EXPECT_NEAR(product, 3, 1e-9) << setTo;
        EXPECT_NEAR(last, setTo, 1e-9) << "the end, after the last reset, reports the value set";
    }
}

// Two fingers 100 apart turn about kMid, and the last reported rotation must equal to minus from.
// The last case goes from -pi+0.1 to -pi-0.5 and must report -0.6, not that value plus a full
// turn.
TEST(RotationValues, AngleSinceStartClockwisePositiveAcrossTheSeam) {
    struct Case {
        double from, to;
    };
    // Turns that cross the atan2 seam at +-pi must not jump by a full turn.
    for (Case c : {Case{0, kPi / 2}, Case{0, -kPi / 3}, Case{3 * kPi / 4, 5 * kPi / 4},
                   Case{-kPi + 0.1, -kPi - 0.5}}) {
        Screen s;
        s.attach<RotationGestureRecognizer>(*s.root, "rot");
        s.run(twoDown(kMid, 100, c.from) + twoFingers(kMid, 100, c.from, 100, c.to, kMid) +
              twoUp(kMid, 100, c.to));
        const auto calls = s.log.of("rot");
        ASSERT_FALSE(calls.empty());
        EXPECT_NEAR(calls.back().rotation, c.to - c.from, 1e-9) << c.from << " -> " << c.to;
    }
    // Clockwise on screen (y down): the second finger going from right of the first to below it.
    Screen s;
    s.attach<RotationGestureRecognizer>(*s.root, "rot");
    // Finger 1 stays at (100,100) while finger 2 moves from its right to below it. With y pointing
    // down this is clockwise, so the rotation must be positive.
    s.run({down(1, {100, 100}), down(2, {200, 100})});
    s.run(glide({{2, {200, 100}, {100, 200}}}, 30));
    EXPECT_GT(s.log.of("rot").back().rotation, 0);

    // Reset to zero at every callback, the turns add up to the whole rotation.
    Screen t;
    // Each callback adds the turn since the last reset; over 40 steps the turns must total -2.5
    // radians.
    auto rot = std::make_shared<RotationGestureRecognizer>();
    double sum = 0;
    rot->setAction([&](GestureRecognizer& g) {
        auto& r = static_cast<RotationGestureRecognizer&>(g);
        sum += r.rotation();
        r.setRotation(0);
    });
    t.dispatcher.addGestureRecognizer(*t.root, rot);
    t.run(twoDown(kMid, 100, 0) + twoFingers(kMid, 100, 0, 100, -2.5, kMid, 40) + twoUp(kMid, 100, -2.5));
    EXPECT_NEAR(sum, -2.5, 1e-9);
}

// Four swipe recognisers, one per direction, are attached together and allowed to recognise
// simultaneously, so none blocks another. A 100-point flick over five frames must be recognised by
// the matching one only.
TEST(SwipeDirections, OnlyTheMatchingDirectionIsRecognisedWhereTheSwipeBegan) {
    const std::pair<SwipeDirection, Point> moves[] = {
        {SwipeDirection::Right, {100, 0}},
        {SwipeDirection::Left, {-100, 0}},
        {SwipeDirection::Up, {0, -100}},
        {SwipeDirection::Down, {0, 100}},
    };
    for (auto [moved, by] : moves) {
        Screen s;
        const char* names[] = {"right", "left", "up", "down"};
        for (int d = 0; d < 4; ++d) {
            auto swipe = s.attach<SwipeGestureRecognizer>(*s.root, names[d]);
            // The cast from d, paired with the names array, relies on SwipeDirection listing
            // Right, Left, Up and Down in that order.
            swipe->direction = static_cast<SwipeDirection>(d);
            swipe->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
        }
        s.run(drag(kMid, kMid.translated(by.x, by.y), 5));
        for (int d = 0; d < 4; ++d) {
            const bool expected = static_cast<SwipeDirection>(d) == moved;
            SCOPED_TRACE(std::string(names[d]) + " recogniser, moved " + toString(by));
            EXPECT_EQ(s.log.states(names[d]), expected ? "R" : "");
            if (expected) {
                // The reported location is where the swipe began, kMid, not where the finger
                // lifted.
                EXPECT_EQ(s.log.of(names[d]).front().location, kMid);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Coordinates

TEST(PanTranslation, IsAVectorInTheGivenViewsRotatedAndScaledSpace) {
    // window is a translation given in window coordinates; inChild is what translationInView must
    // give for the child.
    struct Case {
        const char* what;
        AffineTransform parent;
        AffineTransform child;
        Point window;
        Point inChild;
    };
    const double r90 = kPi / 2;
    // The expected vectors undo the chain's scales and rotations but never its offsets. A child
    // scaled by 2 halves (30,-40) to (15,-20), and the squashed child gives (30/0.5, -40/4) =
    // (60,-10).
    const std::vector<Case> cases = {
        {"plain", {}, {}, {30, -40}, {30, -40}},
        {"child scaled twice", {}, AffineTransform::makeScale(2, 2), {30, -40}, {15, -20}},
        {"child squashed", {}, AffineTransform::makeScale(0.5, 4), {30, -40}, {60, -10}},
        {"child turned clockwise a quarter", {}, AffineTransform::makeRotation(r90), {10, 0}, {0, -10}},
        {"child's own translation does not count",
         {},
         AffineTransform::makeTranslation(300, 7),
         {5, 6},
         {5, 6}},
        {"parent scaled, child turned",
         AffineTransform::makeScale(2, 2),
         AffineTransform::makeRotation(-r90),
         {0, 20},
         {-10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        // The frames sit away from the origin, so a translation wrongly converted as a point would
        // pick up those offsets and miss the expected values.
        auto parent = std::make_shared<View>(Rect::make(50, 60, 200, 300));
        parent->setTransform(c.parent);
        auto child = std::make_shared<View>(Rect::make(20, 10, 80, 40));
        child->setTransform(c.child);
        parent->addSubview(child);
        s.root->addSubview(parent);

        // This pan is never given to the dispatcher; setView and setWindowTranslation drive it
        // directly, with no touches.
        PanGestureRecognizer pan;
        pan.setView(s.root.get());
        pan.setWindowTranslation(c.window);
        const Point got = pan.translationInView(child.get());
        EXPECT_NEAR(got.x, c.inChild.x, 1e-9);
        EXPECT_NEAR(got.y, c.inChild.y, 1e-9);
        // Setting a translation in the child and reading it back in the child and in the window agree.
        pan.setTranslation(c.inChild, child.get());
        EXPECT_NEAR(pan.translationInView(nullptr).x, c.window.x, 1e-9);
        EXPECT_NEAR(pan.translationInView(nullptr).y, c.window.y, 1e-9);
        pan.setTranslation({}, child.get());
        EXPECT_EQ(pan.translationInView(s.root.get()), (Point{0, 0}));
    }
}

TEST(GestureLocation, IsTheCentroidOfTheFingersInTheGivenView) {
    Screen s;
    auto box = std::make_shared<View>(Rect::make(100, 100, 200, 200));
    box->setTransform(AffineTransform::makeScale(2, 2));
    s.root->addSubview(box);
    auto pinch = s.attach<PinchGestureRecognizer>(*s.root, "pinch");
    Point inBox;
    // This replaces the logging action that attach installed. Only the latest callback's value
    // survives in inBox.
    pinch->setAction([&](GestureRecognizer& g) { inBox = g.locationInView(box.get()); });
    // The script ends with both fingers still down, so the last callback reports the centroid
    // after the final move and two touches remain.
    s.run(twoDown({200, 200}, 40, 0) + twoFingers({200, 200}, 40, 0, 100, 0, {240, 220}));
    // The box is 400 wide on screen around (200, 200): window (240, 220) is (120, 110) inside it.
    EXPECT_NEAR(inBox.x, 120, 1e-9);
    EXPECT_NEAR(inBox.y, 110, 1e-9);
    EXPECT_EQ(pinch->numberOfTouches(), 2u);
}

// setState is called directly with no touches. Possible and Failed run no action, the first Began
// runs the original action, and every later state runs the replacement, which writes lower-case
// letters.
TEST(GestureActions, RunForReportedStatesOnlyAndMayReplaceThemselves) {
    PanGestureRecognizer pan;
    std::string seen;
    pan.setAction([&](GestureRecognizer& g) {
        seen.push_back(letter(g.state()));
        // Replacing the action from inside it must not cut the running call short.
        g.setAction([&](GestureRecognizer& h) {
            seen.push_back(static_cast<char>(std::tolower(letter(h.state()))));
        });
    });
    for (auto st : {GestureState::Possible, GestureState::Failed, GestureState::Began, GestureState::Changed,
                    GestureState::Ended})
        pan.setState(st);
    EXPECT_EQ(seen, "Bce");
}
