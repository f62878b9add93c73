#pragma once
// A screen for gesture tests: a root view with a touch dispatcher in virtual time, finger scripts, and a
// log of what the recognisers' actions saw.
#include "platform/testing/manual_clock.h"
#include "platform/view/gestures.h"
#include "platform/view/touch_dispatcher.h"
#include "platform/view/view.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plakio::gesture_testing {

// One letter per reported state: B began, C changed, E ended, X cancelled, R recognized.
inline char letter(GestureState s) {
    switch (s) {
    case GestureState::Began:
        return 'B';
    case GestureState::Changed:
        return 'C';
    case GestureState::Ended:
        return 'E';
    case GestureState::Cancelled:
        return 'X';
    case GestureState::Recognized:
        return 'R';
    case GestureState::Possible:
        return 'P';
    case GestureState::Failed:
        return 'F';
    }
    return '?';
}

struct Callback {
    std::string name;
    GestureState state;
    Point translation; // pan: in the window
    double scale = 1;  // pinch
    double rotation = 0;
    Point location; // in the window
};

class ActionLog {
  public:
    // Records every action call of the recogniser under the name.
    void watch(GestureRecognizer& r, std::string name) {
        r.setAction([this, name](GestureRecognizer& g) {
            Callback c{name, g.state(), {}, 1, 0, g.locationInView(nullptr)};
            if (auto* pan = dynamic_cast<PanGestureRecognizer*>(&g))
                c.translation = pan->translationInView(nullptr);
            if (auto* pinch = dynamic_cast<PinchGestureRecognizer*>(&g)) c.scale = pinch->scale();
            if (auto* rot = dynamic_cast<RotationGestureRecognizer*>(&g)) c.rotation = rot->rotation();
            calls.push_back(c);
        });
    }
    // The states the named recogniser reported, repeats folded: "BCE" for began, changed..., ended.
    std::string states(const std::string& name) const {
        std::string s;
        for (auto& c : calls)
            if (c.name == name && (s.empty() || s.back() != letter(c.state))) s.push_back(letter(c.state));
        return s;
    }
    std::vector<Callback> of(const std::string& name) const {
        std::vector<Callback> found;
        for (auto& c : calls)
            if (c.name == name) found.push_back(c);
        return found;
    }
    std::vector<Callback> calls;
};

// A finger script: frames of finger changes and pauses.
struct Step {
    enum Kind { Frame, Wait } kind = Frame;
    std::vector<TouchEvent> touches; // times are filled in when the step runs
    double seconds = 0;
};

inline Step down(int id, Point p) {
    return {Step::Frame, {TouchEvent{id, TouchPhase::Began, p, 0, nullptr}}, 0};
}
inline Step move(int id, Point p) {
    return {Step::Frame, {TouchEvent{id, TouchPhase::Moved, p, 0, nullptr}}, 0};
}
inline Step up(int id, Point p) {
    return {Step::Frame, {TouchEvent{id, TouchPhase::Ended, p, 0, nullptr}}, 0};
}
inline Step cancel(int id) {
    return {Step::Frame, {TouchEvent{id, TouchPhase::Cancelled, {}, 0, nullptr}}, 0};
}
inline Step wait(double seconds) {
    return {Step::Wait, {}, seconds};
}

using Script = std::vector<Step>;

inline Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fingers moving together from their start to their end points in even steps, one screen frame
// (1/60 s) apart, as a touch screen reports them.
struct Path {
    int id;
    Point from;
    Point to;
};
inline Script glide(std::vector<Path> paths, int steps = 20, double frame = 1.0 / 60) {
    Script s;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Step step{Step::Frame, {}, 0};
        for (auto& p : paths)
            step.touches.push_back(TouchEvent{p.id, TouchPhase::Moved, lerp(p.from, p.to, t), 0, nullptr});
        s.push_back(wait(frame));
        s.push_back(step);
    }
    return s;
}
// Two fingers at the ends of a segment of the given length and angle (radians, clockwise) about a centre.
inline std::pair<Point, Point> pair(Point centre, double length, double angle) {
    const double dx = length / 2 * std::cos(angle);
    const double dy = length / 2 * std::sin(angle);
    return {Point{centre.x - dx, centre.y - dy}, Point{centre.x + dx, centre.y + dy}};
}
// Two fingers (ids 1 and 2) turning and spreading about a centre in small steps.
inline Script twoFingers(Point centre, double length0, double angle0, double length1, double angle1,
                         Point centre1, int steps = 30) {
    Script s;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        auto [a, b] =
            pair(lerp(centre, centre1, t), length0 + (length1 - length0) * t, angle0 + (angle1 - angle0) * t);
        s.push_back(wait(1.0 / 60));
        s.push_back(Step{Step::Frame,
                         {TouchEvent{1, TouchPhase::Moved, a, 0, nullptr},
                          TouchEvent{2, TouchPhase::Moved, b, 0, nullptr}},
                         0});
    }
    return s;
}
inline Script twoDown(Point centre, double length, double angle) {
    auto [a, b] = pair(centre, length, angle);
    return {Step{
        Step::Frame,
        {TouchEvent{1, TouchPhase::Began, a, 0, nullptr}, TouchEvent{2, TouchPhase::Began, b, 0, nullptr}},
        0}};
}
inline Script twoUp(Point centre, double length, double angle) {
    auto [a, b] = pair(centre, length, angle);
    return {Step{
        Step::Frame,
        {TouchEvent{1, TouchPhase::Ended, a, 0, nullptr}, TouchEvent{2, TouchPhase::Ended, b, 0, nullptr}},
        0}};
}

struct Screen {
    Screen() : root(std::make_shared<View>(Rect::make(0, 0, 400, 800))), dispatcher(*root) {}

    void run(const Script& script) {
        for (const Step& step : script) {
            if (step.kind == Step::Wait) {
                clock.advance(step.seconds);
                continue;
            }
            std::vector<TouchEvent> touches = step.touches;
            for (auto& t : touches)
                t.time = clock.now();
            dispatcher.handleTouches(touches);
        }
    }
    template <class R> std::shared_ptr<R> attach(View& view, const std::string& name) {
        auto r = std::make_shared<R>();
        log.watch(*r, name);
        dispatcher.addGestureRecognizer(view, r);
        return r;
    }

    testing::ManualClock clock;
    std::shared_ptr<View> root;
    TouchDispatcher dispatcher;
    ActionLog log;
};

} // namespace plakio::gesture_testing
