#pragma once
// Gesture recognisers built from raw touch points, as the system's behaviour is written against them:
// tap, pan, pinch, rotation and swipe, each with began/changed/ended states and an action called at every
// state change. Desktop input (mouse, wheel, touchpad) is mapped onto the same recognisers.
#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plakio {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized };

class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return state_; }
    // The view the recogniser is attached to.
    View* view() const { return view_; }
    void setView(View* view) { view_ = view; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setAction(Action action) { action_ = std::move(action); }
    // Where the gesture is (the centroid of its touches), in the given view's coordinates.
    virtual Point locationInView(const View* view) const;
    // Asked of the delegate: may this recogniser act at the same time as another one?
    std::function<bool(const GestureRecognizer& self, const GestureRecognizer& other)> shouldRecognizeSimultaneously;

    // Driven by the touch dispatcher (or directly by tests).
    void setState(GestureState state);
    void setLocationInWindow(Point p) { location_ = p; }
    Point locationInWindow() const { return location_; }

protected:
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    Action action_;
    Point location_;
};

class TapGestureRecognizer : public GestureRecognizer {};

class PanGestureRecognizer : public GestureRecognizer {
public:
    // Movement since the start or the last reset, in the given view's coordinate space.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Test and dispatcher hook: the translation in window coordinates.
    void setWindowTranslation(Point t) { translation_ = t; }

private:
    Point translation_; // window coordinates
};

class PinchGestureRecognizer : public GestureRecognizer {
public:
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }

private:
    double scale_ = 1;
};

class RotationGestureRecognizer : public GestureRecognizer {
public:
    // Radians, clockwise on screen positive.
    double rotation() const { return rotation_; }
    void setRotation(double r) { rotation_ = r; }

private:
    double rotation_ = 0;
};

enum class SwipeDirection { Right, Left, Up, Down };

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    SwipeDirection direction = SwipeDirection::Right;
};

} // namespace plakio
