/*
 * Turns desktop mouse, wheel and touchpad events into synthesised touches for the dispatcher. The
 * left button drives one finger; a modified wheel or a native pinch or rotation drives two fingers
 * about a centre. Their spread and direction follow `scale_` and `angle_`. A silence timer on the
 * main queue lifts the two fingers. The `mouseDown_` and `fingersDown_` flags keep one source in
 * charge: a click ends the fingers, and a drag swallows zoom and turn.
 */
#include "platform/view/desktop_input.h"

#include "platform/view/touch_dispatcher.h"
#include "platform/view/view.h"

#include <cmath>
#include <numbers>

namespace plakio {

namespace {

double degreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// A wheel turned with Shift held comes as a horizontal turn on some systems.
double dominantDelta(Point delta) {
    return delta.y != 0 ? delta.y : delta.x;
}

} // namespace

DesktopInput::DesktopInput(TouchDispatcher& dispatcher, MainQueue& queue)
    : dispatcher_(dispatcher), queue_(queue) {}

// The pending timer captures `this`, so it is cancelled before anything else. The mouse finger is
// cancelled at the origin, since its last position is not kept.
DesktopInput::~DesktopInput() {
    if (silenceArmed_) queue_.cancel(silence_);
    if (fingersDown_) liftFingers(true);
    if (mouseDown_)
        dispatcher_.handleTouch(TouchEvent{kMouseTouchId, TouchPhase::Cancelled, {}, queue_.now(), nullptr});
}

// The flags are cleared without sending, so the destructor then has nothing to lift.
void DesktopInput::abandonDispatcher() {
    if (silenceArmed_) queue_.cancel(silence_);
    silenceArmed_ = false;
    fingersDown_ = false;
    mouseDown_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// Mouse: one finger

bool DesktopInput::mousePress(const MouseEvent& event) {
    // A second press while the button is held is refused rather than starting a new touch.
    if (event.button != MouseButton::Left || mouseDown_) return false;
    // A click ends a wheel gesture at once rather than joining its fingers.
    if (fingersDown_) liftFingers(false);
    mouseDown_ = true;
    dispatcher_.handleTouch(
        TouchEvent{kMouseTouchId, TouchPhase::Began, event.position, queue_.now(), nullptr});
    return true;
}

bool DesktopInput::mouseMove(const MouseEvent& event) {
    if (!mouseDown_) return false;
    dispatcher_.handleTouch(
        TouchEvent{kMouseTouchId, TouchPhase::Moved, event.position, queue_.now(), nullptr});
    return true;
}

bool DesktopInput::mouseRelease(const MouseEvent& event) {
    if (event.button != MouseButton::Left || !mouseDown_) return false;
    mouseDown_ = false;
    dispatcher_.handleTouch(
        TouchEvent{kMouseTouchId, TouchPhase::Ended, event.position, queue_.now(), nullptr});
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Wheel and touchpad: two fingers

bool DesktopInput::wheel(const WheelEvent& event) {
    // Control wins over Shift: Ctrl+Shift with the wheel zooms.
    const bool zoom = event.modifiers.control;
    const bool turn = !zoom && event.modifiers.shift;
    if (!zoom && !turn) return false;
    // While the mouse drags, its finger owns the gesture; the wheel is swallowed rather than scrolling.
    if (mouseDown_) return true;
    // Example: an angleDelta y of 240 is 2 notches, multiplying the scale by 1.21 or turning 30
    // degrees; −120 divides the scale by 1.1.
    const double notches = dominantDelta(event.angleDelta) / kWheelUnitsPerNotch;
    if (notches == 0) return true;
    // With no view under the pointer the event is not taken and scrolls as usual.
    if (!fingersDown_ && !startFingers(event.position)) return false;
    if (zoom)
        scale_ *= std::pow(kScalePerNotch, notches);
    else
        angle_ += degreesToRadians(kDegreesPerNotch * notches);
    moveFingers();
    armSilence();
    return true;
}

bool DesktopInput::nativeGesture(const NativeGestureEvent& event) {
    // During a drag, zoom and rotation are swallowed, while Begin and End are passed on.
    if (mouseDown_) return event.type == NativeGestureType::Zoom || event.type == NativeGestureType::Rotate;
    switch (event.type) {
    case NativeGestureType::Begin:
        return true; // fingers land with the first change, on the view under it
    case NativeGestureType::End:
        if (fingersDown_) liftFingers(false);
        return true;
    case NativeGestureType::Zoom:
    case NativeGestureType::Rotate:
        break;
    }
    if (!fingersDown_ && !startFingers(event.position)) return false;
    if (event.type == NativeGestureType::Zoom)
        scale_ *= std::max(1 + event.value, 0.01); // a shrink by 100 % or more would fold the fingers over
    else
        angle_ += degreesToRadians(event.value);
    moveFingers();
    armSilence();
    return true;
}

// Each new gesture starts from the full span, unturned, at the pointer.
bool DesktopInput::startFingers(Point position) {
    View* root = dispatcher_.root();
    if (!root) return false;
    // Both fingers go to the view under the pointer, even where one of them lands beyond it.
    View* target = root->hitTest(position);
    if (!target) return false;
    centre_ = position;
    scale_ = 1;
    angle_ = 0;
    fingersDown_ = true;
    const double half = kFingerSpan / 2;
    const double now = queue_.now();
    // The landing touches name their target explicitly; later moves and lifts pass none.
    dispatcher_.handleTouches({
        TouchEvent{kFirstFingerId, TouchPhase::Began, centre_.translated(-half, 0), now, target},
        TouchEvent{kSecondFingerId, TouchPhase::Began, centre_.translated(half, 0), now, target},
    });
    return true;
}

void DesktopInput::moveFingers() {
    // Example: scale 1.21 and angle 0 put the fingers 121 points either side of the centre,
    // horizontally.
    const double reach = kFingerSpan / 2 * scale_;
    const double dx = reach * std::cos(angle_);
    const double dy = reach * std::sin(angle_);
    const double now = queue_.now();
    dispatcher_.handleTouches({
        TouchEvent{kFirstFingerId, TouchPhase::Moved, centre_.translated(-dx, -dy), now, nullptr},
        TouchEvent{kSecondFingerId, TouchPhase::Moved, centre_.translated(dx, dy), now, nullptr},
    });
}

// The timer is cancelled first so it cannot lift the fingers a second time.
void DesktopInput::liftFingers(bool cancelled) {
    if (silenceArmed_) {
        queue_.cancel(silence_);
        silenceArmed_ = false;
    }
    fingersDown_ = false;
    const TouchPhase phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    // The fingers lift where they last moved, so the recognisers see no jump on release.
    const double reach = kFingerSpan / 2 * scale_;
    const double dx = reach * std::cos(angle_);
    const double dy = reach * std::sin(angle_);
    const double now = queue_.now();
    dispatcher_.handleTouches({
        TouchEvent{kFirstFingerId, phase, centre_.translated(-dx, -dy), now, nullptr},
        TouchEvent{kSecondFingerId, phase, centre_.translated(dx, dy), now, nullptr},
    });
}

void DesktopInput::armSilence() {
    // Each event restarts the half-second window, so the lift waits for a real pause.
    if (silenceArmed_) queue_.cancel(silence_);
    silenceArmed_ = true;
    silence_ = queue_.after(kSilenceSeconds, [this] {
        // The flag is cleared first, so liftFingers does not try to cancel the timer that is
        // running.
        silenceArmed_ = false;
        if (fingersDown_) liftFingers(false);
    });
}

} // namespace plakio
