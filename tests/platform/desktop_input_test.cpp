// Mouse, wheel and touchpad input driving the touch recognisers, in virtual time.
#include "platform/view/desktop_input.h"

#include "gesture_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace plakio;
using namespace plakio::gesture_testing;

namespace {

constexpr double kPi = std::numbers::pi;

// The editor's recognisers: a tap on a layer, pan, pinch and rotation on the screen view.
struct Desk : Screen {
    // Members are default-constructed before this body runs, with input last. Since it is declared
    // last, it is also destroyed first, while the recognisers it would reach are still held.
    Desk() : input(dispatcher, clock) {
        layer = std::make_shared<View>(Rect::make(100, 100, 200, 200));
        root->addSubview(layer);
        tap = attach<TapGestureRecognizer>(*layer, "tap");
        pan = attach<PanGestureRecognizer>(*root, "pan");
        pinch = attach<PinchGestureRecognizer>(*root, "pinch");
        rotation = attach<RotationGestureRecognizer>(*root, "rotation");
        // Rotation may recognise alongside the others, so one pair of synthesised or native
        // fingers can drive pinch and rotation together, as the touchpad test expects.
        rotation->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    }
    // angleDelta holds horizontal then vertical. The tests use 120 per wheel notch, which Ctrl
    // turns into a pinch factor of 1.1 and Shift into 15 degrees of rotation.
    WheelEvent wheel(Point at, double delta, bool control, bool shift, double horizontal = 0) {
        WheelEvent e;
        e.position = at;
        e.angleDelta = {horizontal, delta};
        e.modifiers.control = control;
        e.modifiers.shift = shift;
        return e;
    }

    std::shared_ptr<View> layer;
    std::shared_ptr<TapGestureRecognizer> tap;
    std::shared_ptr<PanGestureRecognizer> pan;
    std::shared_ptr<PinchGestureRecognizer> pinch;
    std::shared_ptr<RotationGestureRecognizer> rotation;
    // Last: it lifts its fingers through the dispatcher when destroyed.
    DesktopInput input;
};

} // namespace

TEST(DesktopMouse, ADragIsAPanAndAClickIsATap) {
    struct Case {
        const char* what;
        std::vector<Point> moves;
        double hold;
        const char* tap;
        const char* pan;
        Point translation;
    };
    const Point at{150, 150};
    // A jitter of up to (3, 3) still gives the tap's R, and holding for 2 s without moving gives
    // nothing. The drag logs BCE, with a translation from the press point to the last point of
    // (60, -30).
    const std::vector<Case> cases = {
        {"click", {}, 0.1, "R", "", {}},
        {"click with a jitter", {at.translated(2, 1), at.translated(3, 3)}, 0.1, "R", "", {}},
        {"press and hold", {}, 2.0, "", "", {}},
        {"drag",
         {at.translated(5, 5), at.translated(20, 10), at.translated(60, -30)},
         0.1,
         "",
         "BCE",
         {60, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        EXPECT_TRUE(d.input.mousePress({at, MouseButton::Left}));
        for (Point p : c.moves) {
            d.clock.advance(0.02);
            EXPECT_TRUE(d.input.mouseMove({p, MouseButton::Left}));
        }
        d.clock.advance(c.hold);
        const Point end = c.moves.empty() ? at : c.moves.back();
        EXPECT_TRUE(d.input.mouseRelease({end, MouseButton::Left}));
        EXPECT_EQ(d.log.states("tap"), c.tap);
        EXPECT_EQ(d.log.states("pan"), c.pan);
        if (!d.log.of("pan").empty()) {
            EXPECT_EQ(d.log.of("pan").back().translation, c.translation);
            EXPECT_EQ(d.log.of("pan").back().location, end);
        }
        EXPECT_EQ(d.log.states("pinch"), "");
    }
}

TEST(DesktopMouse, OnlyTheLeftButtonPressedCounts) {
    Desk d;
    // Only a left press starts anything: a move with no press is hovering, and right-button events
    // and a release with nothing pressed are refused, so no touch reaches the dispatcher.
    EXPECT_FALSE(d.input.mouseMove({{150, 150}, MouseButton::Left})); // hovering
    EXPECT_FALSE(d.input.mousePress({{150, 150}, MouseButton::Right}));
    EXPECT_FALSE(d.input.mouseRelease({{150, 150}, MouseButton::Right}));
    EXPECT_FALSE(d.input.mouseRelease({{150, 150}, MouseButton::Left}));
    EXPECT_EQ(d.dispatcher.activeTouchCount(), 0u);
    EXPECT_TRUE(d.log.calls.empty());
}

// Tracing the pinch: 120 gives 1.1 at once, and 240 adds two more notches, 1.1 cubed in all. The
// second event at 0.2 restarts the silence wait, so the end comes only when the extra 0.02 passes
// it.
TEST(DesktopWheel, ControlWheelPinchesAboutThePointerAndEndsAfterSilence) {
    Desk d;
    const Point at{150, 160};
    EXPECT_TRUE(d.input.wheel(d.wheel(at, 120, true, false)));
    ASSERT_EQ(d.log.states("pinch"), "B");
    EXPECT_NEAR(d.log.of("pinch").back().scale, 1.1, 1e-9);
    EXPECT_EQ(d.log.of("pinch").back().location, at);

    d.clock.advance(0.2);
    EXPECT_TRUE(d.input.wheel(d.wheel(at, 240, true, false)));
    EXPECT_NEAR(d.log.of("pinch").back().scale, 1.1 * 1.1 * 1.1, 1e-9);
    d.clock.advance(DesktopInput::kSilenceSeconds - 0.01); // each turn of the wheel restarts the wait
    EXPECT_EQ(d.log.states("pinch"), "BC");
    d.clock.advance(0.02);
    EXPECT_EQ(d.log.states("pinch"), "BCE");
    EXPECT_EQ(d.dispatcher.activeTouchCount(), 0u);
    // Nothing else moved: no pan, no rotation, no tap on the layer under the pointer.
    EXPECT_EQ(d.log.states("pan"), "");
    EXPECT_EQ(d.log.states("rotation"), "");
    EXPECT_EQ(d.log.states("tap"), "");

    // Turning the wheel back shrinks; reset at every callback, the factors multiply up to the whole.
    d.log.calls.clear();
    double product = 1;
    // Resetting the scale to 1 in each callback makes each reported scale a step factor. Five
    // turns of -60 make -300, or -2.5 notches, so the steps multiply to 1.1 to the -2.5, and the
    // 0.05 pauses keep them one gesture.
    d.pinch->setAction([&](GestureRecognizer& g) {
        auto& p = static_cast<PinchGestureRecognizer&>(g);
        product *= p.scale();
        p.setScale(1);
    });
    for (int i = 0; i < 5; ++i) {
        d.input.wheel(d.wheel(at, -60, true, false));
        d.clock.advance(0.05);
    }
    d.clock.advance(1);
    EXPECT_NEAR(product, std::pow(1.1, -2.5), 1e-9);
}

TEST(DesktopWheel, ShiftWheelRotatesFifteenDegreesANotch) {
    struct Case {
        const char* what;
        double vertical;
        double horizontal;
        double degrees;
    };
    // -240 is two notches down, or -30 degrees. With no vertical delta, the horizontal delta turns
    // the same way.
    for (Case c : {Case{"wheel up", 120, 0, 15}, Case{"wheel down twice", -240, 0, -30},
                   Case{"sideways, as some systems send a shifted wheel", 0, 120, 15}}) {
        SCOPED_TRACE(c.what);
        Desk d;
        EXPECT_TRUE(d.input.wheel(d.wheel({200, 500}, c.vertical, false, true, c.horizontal)));
        // A single event followed by its silence logs BE, with no C.
        d.clock.advance(DesktopInput::kSilenceSeconds);
        EXPECT_EQ(d.log.states("rotation"), "BE");
        EXPECT_NEAR(d.log.of("rotation").back().rotation, c.degrees * kPi / 180, 1e-9);
        EXPECT_EQ(d.log.states("pinch"), "");
    }
}

TEST(DesktopWheel, NotchesWithPausesUnderHalfASecondAreOneGesture) {
    struct Case {
        const char* what;
        std::vector<double> pauses; // between the notches
        bool ctrl;
        const char* pinch;
        const char* rotation;
    };
    // Pauses of 0.45 keep the notches one gesture, while one of 0.55 ends it, so the third case
    // logs two gestures.
    const Case cases[] = {
        {"zoomed notch by notch", {0.1, 0.45, 0.3, 0.45}, true, "BCE", ""},
        {"turned notch by notch", {0.45, 0.45}, false, "", "BCE"},
        {"two movements", {0.2, 0.55, 0.2}, true, "BCEBCE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.input.wheel(d.wheel({150, 160}, 120, c.ctrl, !c.ctrl));
        for (const double pause : c.pauses) {
            d.clock.advance(pause);
            d.input.wheel(d.wheel({150, 160}, 120, c.ctrl, !c.ctrl));
        }
        d.clock.advance(1);
        EXPECT_EQ(d.log.states("pinch"), c.pinch);
        EXPECT_EQ(d.log.states("rotation"), c.rotation);
    }
}

TEST(DesktopWheel, APlainWheelIsLeftToScrolling) {
    Desk d;
    // A wheel without Ctrl or Shift, or one at a point outside the window, is refused and left to
    // scrolling. No fingers go down, and nothing fires later.
    EXPECT_FALSE(d.input.wheel(d.wheel({150, 150}, 120, false, false)));
    EXPECT_FALSE(d.input.wheel(d.wheel({900, 900}, 120, true, false))); // outside the window
    d.clock.advance(1);
    EXPECT_EQ(d.dispatcher.activeTouchCount(), 0u);
    EXPECT_TRUE(d.log.calls.empty());
}

TEST(DesktopWheel, FingersLandOnTheViewUnderThePointerEvenNearAnEdge) {
    Desk d;
    // A pinch on the layer alone: near its corner one synthesised finger lands outside it.
    auto layerPinch = d.attach<PinchGestureRecognizer>(*d.layer, "layerPinch");
    layerPinch->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    // Both pinches logging BE shows that the layer gets both fingers, though one lies outside it,
    // and that the root still sees them.
    EXPECT_TRUE(d.input.wheel(d.wheel({105, 105}, 120, true, false)));
    d.clock.advance(DesktopInput::kSilenceSeconds);
    EXPECT_EQ(d.log.states("layerPinch"), "BE");
    EXPECT_EQ(d.log.states("pinch"), "BE");
}

TEST(DesktopTouchpad, NativePinchAndRotationFollowTheirBeginAndEnd) {
    Desk d;
    const Point at{200, 200};
    // Begin alone places no fingers. Zoom steps multiply, giving 1.02 to the tenth, and rotate
    // steps add in degrees, 4 × 5 = 20, reported in radians.
    EXPECT_TRUE(d.input.nativeGesture({NativeGestureType::Begin, at, 0}));
    EXPECT_EQ(d.dispatcher.activeTouchCount(), 0u);
    // Small steps: nothing until the fingers have moved enough, then everything so far.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(d.input.nativeGesture({NativeGestureType::Zoom, at, 0.02}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(d.input.nativeGesture({NativeGestureType::Rotate, at, 5}));
    EXPECT_NEAR(d.log.of("pinch").back().scale, std::pow(1.02, 10), 1e-9);
    EXPECT_NEAR(d.log.of("rotation").back().rotation, 20 * kPi / 180, 1e-9);
    EXPECT_TRUE(d.input.nativeGesture({NativeGestureType::End, at, 0}));
    EXPECT_EQ(d.log.states("pinch"), "BCE");
    EXPECT_EQ(d.log.states("rotation"), "BCE");
    EXPECT_EQ(d.dispatcher.activeTouchCount(), 0u);
    d.clock.advance(1); // the silence timer was dropped with the fingers
    EXPECT_EQ(d.log.states("pinch"), "BCE");
}

TEST(DesktopInputMix, APressEndsAWheelGestureAndTheWheelWaitsForTheMouse) {
    Desk d;
    // A Ctrl-wheel leaves fingers down, and the press lifts them, ending the pinch before the
    // mouse's own touch. The wheel during the press is returned as taken yet adds no pinch, and
    // the release 0.05 later is a tap on the layer.
    d.input.wheel(d.wheel({200, 500}, 120, true, false));
    EXPECT_TRUE(d.input.areFingersDown());
    d.input.mousePress({{150, 150}, MouseButton::Left});
    EXPECT_EQ(d.log.states("pinch"), "BE");
    EXPECT_FALSE(d.input.areFingersDown());
    // While the mouse is down, Ctrl+wheel is taken but makes no gesture.
    EXPECT_TRUE(d.input.wheel(d.wheel({200, 500}, 120, true, false)));
    d.clock.advance(0.05);
    d.input.mouseRelease({{150, 150}, MouseButton::Left});
    EXPECT_EQ(d.log.states("pinch"), "BE");
    EXPECT_EQ(d.log.states("tap"), "R");
}

TEST(DesktopInputMix, DestroyingTheInputLiftsItsFingers) {
    Screen s;
    auto pinch = s.attach<PinchGestureRecognizer>(*s.root, "pinch");
    {
        // Destroying the input while its wheel fingers are down logs X after B instead of E and
        // leaves no touch active. It also drops the silence timer.
        DesktopInput input(s.dispatcher, s.clock);
        WheelEvent e;
        e.position = {200, 200};
        e.angleDelta = {0, 120};
        e.modifiers.control = true;
        input.wheel(e);
    }
    EXPECT_EQ(s.log.states("pinch"), "BX");
    EXPECT_EQ(s.dispatcher.activeTouchCount(), 0u);
    s.clock.advance(1); // no timer left behind
    EXPECT_EQ(s.log.states("pinch"), "BX");
}

TEST(DesktopInputMix, AnAbandonedDispatcherHearsNothingMore) {
    // As at the editor's teardown: the dispatcher goes while the mouse or two fingers are down, and the
    // input must not reach it afterwards, neither from its silence timer nor from its destructor.
    for (const bool mouse : {false, true}) {
        Screen s;
        auto pinch = s.attach<PinchGestureRecognizer>(*s.root, "pinch");
        {
            DesktopInput input(s.dispatcher, s.clock);
            if (mouse) {
                input.mousePress({{200, 200}, MouseButton::Left});
            } else {
                WheelEvent e;
                e.position = {200, 200};
                e.angleDelta = {0, 120};
                e.modifiers.control = true;
                input.wheel(e);
            }
            const size_t down = s.dispatcher.activeTouchCount();
            ASSERT_GT(down, 0u) << mouse;
            const std::string before = s.log.states("pinch");
            // abandonDispatcher forgets the mouse and fingers without lifting them: the dispatcher
            // keeps the same count, the clock advancing 1 s logs nothing, and the destructor lifts
            // nothing either.
            input.abandonDispatcher();
            EXPECT_FALSE(input.isMouseDown());
            EXPECT_FALSE(input.areFingersDown());
            s.clock.advance(1);
            EXPECT_EQ(s.dispatcher.activeTouchCount(), down) << mouse;
            EXPECT_EQ(s.log.states("pinch"), before) << mouse;
        }
        EXPECT_EQ(s.dispatcher.activeTouchCount() > 0, true) << "nothing lifted on destruction";
    }
}
