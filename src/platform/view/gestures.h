#pragma once
// Gesture recognisers built from raw touch points, as the system's behaviour is written against them:
// tap, pan, pinch, rotation and swipe, each with began/changed/ended states and an action called at every
// state change. Desktop input (mouse, wheel, touchpad) is mapped onto the same recognisers.
//
// Points a recogniser keeps are in window coordinates: the space the top-most view of the tree lives in
// (what View::convertPoint(p, nullptr) produces). The touch dispatcher turns its input into that space.
//
// Life of a recogniser over one touch sequence:
//   Possible -> Began -> Changed ... -> Ended | Cancelled      (pan, pinch, rotation)
//   Possible -> Recognized                                     (tap, swipe: once)
//   Possible -> Failed                                         (the gesture was not made, or another won)
// The action runs for Began, every Changed, Ended, Cancelled and Recognized. Failing and the silent return
// to Possible once all of the recogniser's fingers have lifted do not run it.
#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plakio {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger's change as a recogniser receives it. The location is in window coordinates.
struct TouchSample {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
};

// One finger as a recogniser tracks it, in window coordinates.
struct GestureTouch {
    int id = 0;
    Point location; // now
    Point previous; // before this frame of input
    Point start;    // where it landed
    double startTime = 0;
    TouchPhase phase = TouchPhase::Began; // what happened to it in this frame
    bool isDown() const { return phase == TouchPhase::Began || phase == TouchPhase::Moved; }
};

// Decides which recognisers of one touch sequence may act together (the touch dispatcher).
class GestureArbiter {
  public:
    virtual ~GestureArbiter() = default;
    // Asked before a recogniser leaves Possible for Began or Recognized.
    virtual bool mayBegin(const GestureRecognizer& recognizer) = 0;
    // Told once it has: recognisers that may not act alongside it fail.
    virtual void didBegin(GestureRecognizer& recognizer) = 0;
};

class GestureRecognizer {
  public:
    using Action = std::function<void(GestureRecognizer&)>;
    GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return state_; }
    // Ended for a continuous gesture, Recognized for a discrete one.
    bool hasEnded() const { return state_ == GestureState::Ended || state_ == GestureState::Recognized; }
    // The view the recogniser is attached to; nothing once that view is gone.
    View* view() const;
    void setView(View* view);
    bool isEnabled() const { return enabled_; }
    // Disabling a running gesture cancels it (a possible one fails).
    void setEnabled(bool enabled);
    void setAction(Action action) { action_ = std::move(action); }
    // Where the gesture is (the centroid of its touches), in the given view's coordinates; nullptr means
    // window coordinates.
    virtual Point locationInView(const View* view) const;
    // Fingers on the recogniser now.
    size_t numberOfTouches() const;
    // Asked of the delegate: may this recogniser act at the same time as another one? Either side
    // answering yes is enough.
    std::function<bool(const GestureRecognizer& self, const GestureRecognizer& other)>
        shouldRecognizeSimultaneously;
    // Asked of the delegate for every finger that lands on the view or inside it (window coordinates).
    // Unset means yes.
    std::function<bool(const GestureRecognizer& self, Point locationInWindow)> shouldReceiveTouch;

    // Whether the two recognisers may act together, by their delegates.
    static bool canRecognizeSimultaneously(const GestureRecognizer& a, const GestureRecognizer& b);

    // Driven by the touch dispatcher (or directly by tests).
    // Sets the state and runs the action for the states that report (see the top of this file).
    void setState(GestureState state);
    void setLocationInWindow(Point p) { location_ = p; }
    Point locationInWindow() const { return location_; }
    // One frame of input for the fingers this recogniser follows; `time` in seconds on the main queue's
    // clock. Fingers it has not seen begin are ignored unless the sample is their beginning.
    void handleTouches(const std::vector<TouchSample>& samples, double time);
    // The system took the touches away: a running gesture is cancelled, a possible one fails.
    void cancel();
    // Another recogniser won: a possible gesture fails, silently.
    void fail();
    // Back to Possible without telling anyone, forgetting the fingers (the end of a touch sequence).
    void reset();
    void setArbiter(GestureArbiter* arbiter) { arbiter_ = arbiter; }
    GestureArbiter* arbiter() const { return arbiter_; }

  protected:
    // Called after the touch list took in one frame of input (only while the gesture is still possible or
    // running). Touches that ended in this frame are still listed, with their phase.
    virtual void touchesChanged(double time) = 0;
    virtual void resetGesture() {}
    const std::vector<GestureTouch>& touches() const { return touches_; }
    // Fingers still down after this frame, in the order they landed.
    std::vector<const GestureTouch*> downTouches() const;
    // Leaves Possible for Began or Recognized when the arbiter allows it, and fails otherwise.
    bool beginOrFail(GestureState state);
    bool isRunning() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }

    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    Action action_;
    Point location_;

  private:
    void notify();

    View* view_ = nullptr;
    std::weak_ptr<View> viewRef_;
    bool viewTracked_ = false;
    GestureArbiter* arbiter_ = nullptr;
    std::vector<GestureTouch> touches_;
};

// One finger down and up again, quickly and without moving far. Recognized when the finger lifts.
class TapGestureRecognizer : public GestureRecognizer {
  public:
    double allowableMovement = 10; // points, in window coordinates
    double maximumDuration = 0.75; // seconds from touch down to touch up

  protected:
    void touchesChanged(double time) override;
};

// One or more fingers moving. Begins once the fingers have moved a little; ends when the last one lifts.
class PanGestureRecognizer : public GestureRecognizer {
  public:
    double movementThreshold = 10; // points, in window coordinates

    // Movement since the start or the last reset, in the given view's coordinate space (a vector: the
    // view's rotation and scale apply, its position does not). nullptr means window coordinates.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Test and dispatcher hook: the translation in window coordinates.
    void setWindowTranslation(Point t) { translation_ = t; }

  protected:
    void touchesChanged(double time) override;
    void resetGesture() override;

  private:
    Point translation_; // window coordinates
    Point travel_;      // since touch down, for the threshold
};

// Base of the two-finger gestures: follows the first two fingers down, in the order they landed.
class TwoFingerGestureRecognizer : public GestureRecognizer {
  protected:
    void touchesChanged(double time) override;
    void resetGesture() override;
    // The pair moved from (a0, b0) to (a1, b1); the same pair as the last frame.
    virtual void pairMoved(Point a0, Point b0, Point a1, Point b1) = 0;
    // A new pair: the measurement starts again from here, keeping the value reached.
    virtual void pairChanged() {}
    // Whether the movement so far is enough to begin.
    virtual bool passedThreshold() const = 0;

  private:
    bool paired_ = false;
    int first_ = 0;
    int second_ = 0;
};

// Two fingers moving apart or together.
class PinchGestureRecognizer : public TwoFingerGestureRecognizer {
  public:
    double distanceThreshold = 10; // points the finger distance must change before the pinch begins

    // The finger distance now over the distance at the start (or at the last setScale, times that value).
    double scale() const { return scale_; }
    void setScale(double s);

  protected:
    void pairMoved(Point a0, Point b0, Point a1, Point b1) override;
    void pairChanged() override;
    bool passedThreshold() const override;
    void resetGesture() override;

  private:
    double scale_ = 1;
    double baseScale_ = 1;
    double baseDistance_ = 0;
    double distance_ = 0;
    double startDistance_ = 0;
};

// Two fingers turning about each other.
class RotationGestureRecognizer : public TwoFingerGestureRecognizer {
  public:
    double angleThreshold = 0.1; // radians the fingers must turn before the rotation begins

    // Radians, clockwise on screen positive, since the start or the last reset.
    double rotation() const { return rotation_; }
    void setRotation(double r) { rotation_ = r; }

  protected:
    void pairMoved(Point a0, Point b0, Point a1, Point b1) override;
    bool passedThreshold() const override;
    void resetGesture() override;

  private:
    double rotation_ = 0;
    double turned_ = 0; // since touch down, for the threshold
};

enum class SwipeDirection { Right, Left, Up, Down };

// One finger moving quickly in one direction. Recognized while it moves, once far and fast enough; its
// location is where the swipe began.
class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    SwipeDirection direction = SwipeDirection::Right;
    double minimumDistance = 50; // points along the direction
    double minimumSpeed = 200;   // points per second along the direction, on average from touch down
    double maximumSlope = 0.6;   // sideways movement allowed per point along the direction

  protected:
    void touchesChanged(double time) override;
};

} // namespace plakio
