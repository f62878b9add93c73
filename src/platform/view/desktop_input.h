#pragma once
// Desktop input played onto the same gesture recognisers as a touch screen, so the editor's gestures work
// with a mouse, a wheel and a touchpad:
//   - left mouse press, drag, release: one finger (a drag is a pan, a click a tap);
//   - Ctrl + wheel, or a touchpad pinch: two fingers moving apart or together about the pointer (a pinch);
//   - Shift + wheel, or a touchpad rotation: two fingers turning about the pointer (a rotation);
//   - a plain wheel is not ours: the screen scrolls with it.
// The two fingers land on the view under the pointer and lift after a short silence of the wheel or the
// touchpad, or when the touchpad says the gesture is over. Time is the main queue's clock.
//
// The UI translates its toolkit's mouse, wheel and native gesture events into the structs below.
#include "platform/geometry.h"
#include "platform/queue.h"

namespace plakio {

class TouchDispatcher;

enum class MouseButton { Left, Right, Middle, Other };

struct KeyboardModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

struct MouseEvent {
    Point position; // in the dispatcher's root view coordinates
    MouseButton button = MouseButton::Left;
};

struct WheelEvent {
    Point position; // in the dispatcher's root view coordinates
    // Eighths of a degree, 120 per notch of a common wheel; positive away from the user (up) or right.
    Point angleDelta;
    KeyboardModifiers modifiers;
};

enum class NativeGestureType { Begin, Zoom, Rotate, End };

struct NativeGestureEvent {
    NativeGestureType type = NativeGestureType::Zoom;
    Point position; // in the dispatcher's root view coordinates
    // Zoom: the change of scale (0.1 is 10 % larger). Rotate: degrees, clockwise positive.
    double value = 0;
};

class DesktopInput {
  public:
    // Touch identifiers of the synthesised fingers (touch screens use non-negative ones).
    static constexpr int kMouseTouchId = -1;
    static constexpr int kFirstFingerId = -2;
    static constexpr int kSecondFingerId = -3;

    static constexpr double kWheelUnitsPerNotch = 120;
    static constexpr double kScalePerNotch = 1.1;
    static constexpr double kDegreesPerNotch = 15;
    // Without wheel or touchpad events for this long, the fingers lift: a wheel turned notch by notch,
    // with pauses shorter than this, is one gesture (and one undo step).
    static constexpr double kSilenceSeconds = 0.5;
    // How far apart the two fingers land.
    static constexpr double kFingerSpan = 200;

    // The dispatcher and the queue must outlive this object.
    DesktopInput(TouchDispatcher& dispatcher, MainQueue& queue);
    // Lifts any synthesised finger still down (as a cancellation).
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // Each returns whether the event was taken (the UI does not pass it on then).
    bool mousePress(const MouseEvent& event);
    bool mouseMove(const MouseEvent& event);
    bool mouseRelease(const MouseEvent& event);
    bool wheel(const WheelEvent& event);
    bool nativeGesture(const NativeGestureEvent& event);

    // The dispatcher is going away (its screen was torn down): the fingers held down are forgotten
    // without being lifted on it, and nothing reaches it any more, not even from the destructor.
    void abandonDispatcher();

    bool isMouseDown() const { return mouseDown_; }
    bool areFingersDown() const { return fingersDown_; }

  private:
    bool startFingers(Point position);
    void moveFingers();
    void liftFingers(bool cancelled);
    void armSilence();

    TouchDispatcher& dispatcher_;
    MainQueue& queue_;
    bool mouseDown_ = false;
    bool fingersDown_ = false;
    Point centre_;     // root view coordinates
    double scale_ = 1; // finger distance over kFingerSpan
    double angle_ = 0; // radians, clockwise
    TimerId silence_ = 0;
    bool silenceArmed_ = false;
};

} // namespace plakio
