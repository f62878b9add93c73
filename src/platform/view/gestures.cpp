/*
 * Implements the gesture recogniser state machine and the tap, pan, pinch, rotation and swipe
 * recognisers on top of it. handleTouches merges one frame of finger samples into the tracked
 * touch list, sets the centroid, hands the frame to the subclass's touchesChanged, then drops the
 * fingers that lifted. A subclass leaves Possible through beginOrFail, which asks the arbiter
 * first, and uses setState for later steps; notify runs the action only for states that report.
 * Pinch and rotation share a base that follows a pair of fingers by id and leaves the measuring to
 * pairMoved, pairChanged and passedThreshold.
 */
#include "platform/view/gestures.h"

#include "platform/view/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plakio {

namespace {

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
double length(Point v) {
    return std::hypot(v.x, v.y);
}

// These are the states that run the action: every state except Possible and Failed, so failing
// stays silent.
bool reports(GestureState s) {
    return s != GestureState::Possible && s != GestureState::Failed;
}

// Terminal states. Once in one of these, handleTouches still records input but no longer calls
// touchesChanged until reset returns the recogniser to Possible.
bool isFinished(GestureState s) {
    return s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed ||
           s == GestureState::Recognized;
}

// Into (-pi, pi], so a pair of fingers crossing the angle's seam does not look like a full turn.
double wrapAngle(double a) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    // fmod keeps the sign of its argument, so the result lies in (-2pi, 2pi) before the two
    // adjustments. Example: going from angle 3.1 to -3.1 gives -6.2, which becomes about 0.083
    // after adding 2pi.
    a = std::fmod(a, kTwoPi);
    if (a > std::numbers::pi) a -= kTwoPi;
    if (a <= -std::numbers::pi) a += kTwoPi;
    return a;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// GestureRecognizer

View* GestureRecognizer::view() const {
    // A view that was shared-owned at setView and has since been destroyed reads as nullptr; an
    // untracked view's pointer is returned as it is.
    if (viewTracked_ && viewRef_.expired()) return nullptr;
    return view_;
}

void GestureRecognizer::setView(View* view) {
    view_ = view;
    // weak_from_this yields an empty weak pointer for a view not owned by a shared pointer, which
    // leaves viewTracked_ false below.
    viewRef_ = view ? view->weak_from_this() : std::weak_ptr<View>{};
    // Views not owned by a shared pointer cannot be watched; their owner removes the recogniser in time.
    viewTracked_ = !viewRef_.expired();
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // This acts only while fingers are on the recogniser: cancel turns a running gesture into
    // Cancelled, running the action, and a possible one into Failed.
    if (!enabled && !touches_.empty()) cancel();
}

Point GestureRecognizer::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

size_t GestureRecognizer::numberOfTouches() const {
    // Counts only fingers still down. Inside touchesChanged, the touches that ended this frame are
    // still listed but are not counted here.
    return static_cast<size_t>(
        std::count_if(touches_.begin(), touches_.end(), [](auto& t) { return t.isDown(); }));
}

bool GestureRecognizer::canRecognizeSimultaneously(const GestureRecognizer& a, const GestureRecognizer& b) {
    // An unset delegate counts as no, so with neither set the answer is false.
    return (a.shouldRecognizeSimultaneously && a.shouldRecognizeSimultaneously(a, b)) ||
           (b.shouldRecognizeSimultaneously && b.shouldRecognizeSimultaneously(b, a));
}

void GestureRecognizer::setState(GestureState state) {
    // This does not consult the arbiter; subclasses use it only after beginOrFail has moved them
    // out of Possible.
    state_ = state;
    notify();
}

void GestureRecognizer::notify() {
    if (!reports(state_) || !action_) return;
    // The action may replace itself or drop the last other owner of this recogniser's action.
    Action action = action_;
    action(*this);
}

void GestureRecognizer::handleTouches(const std::vector<TouchSample>& samples, double time) {
    // Every tracked finger starts the frame as Moved with previous equal to location, so a finger
    // missing from the samples reads as unmoved.
    for (auto& t : touches_) {
        t.previous = t.location;
        t.phase = TouchPhase::Moved;
    }
    bool cancelled = false;
    bool changed = false;
    for (const TouchSample& s : samples) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.id == s.id; });
        if (it == touches_.end()) {
            // Samples for unknown fingers are dropped unless they are that finger's beginning.
            if (s.phase != TouchPhase::Began) continue;
            touches_.push_back(
                GestureTouch{s.id, s.location, s.location, s.location, time, TouchPhase::Began});
            changed = true;
            continue;
        }
        // Any sample for a known finger counts as a change, even one at the same location.
        changed = true;
        switch (s.phase) {
        case TouchPhase::Began: // a repeated beginning reads as a move
        case TouchPhase::Moved:
            it->location = s.location;
            break;
        case TouchPhase::Ended:
            it->location = s.location;
            it->phase = TouchPhase::Ended;
            break;
        case TouchPhase::Cancelled:
            // A cancelled finger keeps its last location.
            it->phase = TouchPhase::Cancelled;
            cancelled = true;
            break;
        }
    }
    // Input is recorded even when finished or disabled, so the touch list stays in step; only the
    // subclass is skipped.
    if (changed && !isFinished(state_) && enabled_) {
        // One cancelled finger cancels the whole gesture, and the subclass does not see that
        // frame.
        if (cancelled) {
            cancel();
        } else {
            Point sum;
            // The centroid of every tracked finger, including those that lifted this frame.
            // Example: fingers at (0,0) and (10,20) give (5,10).
            for (auto& t : touches_)
                sum.translate_by(t.location.x, t.location.y);
            const double n = static_cast<double>(touches_.size());
            if (n > 0) location_ = {sum.x / n, sum.y / n};
            // Whatever the subclass does here may run the action, and the action may reset this recogniser:
            // nothing below may hold on to a touch.
            touchesChanged(time);
        }
    }
    // This removes ended and cancelled fingers after the subclass has seen them.
    std::erase_if(touches_, [](auto& t) { return !t.isDown(); });
}

void GestureRecognizer::cancel() {
    // A running gesture becomes Cancelled and reports. A possible one fails silently. A finished
    // one is left as it is.
    if (isRunning())
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        fail();
}

void GestureRecognizer::fail() {
    // Only a possible gesture fails; a running one is not affected, and no action runs.
    if (state_ == GestureState::Possible) state_ = GestureState::Failed;
}

void GestureRecognizer::reset() {
    // Returns to Possible without running the action, then lets the subclass clear its
    // measurements.
    state_ = GestureState::Possible;
    touches_.clear();
    resetGesture();
}

std::vector<const GestureTouch*> GestureRecognizer::downTouches() const {
    // The pointers point into touches_ and stay valid only until the touch list next changes.
    std::vector<const GestureTouch*> down;
    for (auto& t : touches_)
        if (t.isDown()) down.push_back(&t);
    return down;
}

bool GestureRecognizer::beginOrFail(GestureState state) {
    // Returns false without failing when the gesture already left Possible.
    if (state_ != GestureState::Possible) return false;
    if (arbiter_ && !arbiter_->mayBegin(*this)) {
        // Refused by the arbiter, the gesture fails silently.
        fail();
        return false;
    }
    // Others see this one running while the arbiter settles who else stays in the race.
    state_ = state;
    if (arbiter_) arbiter_->didBegin(*this);
    // The action runs after the arbiter has failed the competitors that cannot act alongside this
    // one.
    notify();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Tap

void TapGestureRecognizer::touchesChanged(double time) {
    const auto& all = touches();
    // fail only changes a Possible gesture, so after the first failure these returns do nothing.
    if (all.size() != 1) return fail(); // a second finger makes it something else
    const GestureTouch& t = all.front();
    // Checked every frame, so a finger that strays more than allowableMovement and comes back
    // still fails. Example: landing at (0,0) and lifting at (3,4) is 5 points, which is within 10.
    if (length(minus(t.location, t.start)) > allowableMovement) return fail();
    // While the finger is still down, the tap keeps waiting.
    if (t.phase != TouchPhase::Ended) return;
    if (time - t.startTime > maximumDuration) return fail();
    // Example: down at time 1.0 and up at 1.3 gives 0.3 seconds, within 0.75, so the tap is
    // Recognized if the arbiter allows it.
    beginOrFail(GestureState::Recognized);
}

// ---------------------------------------------------------------------------------------------------------
// Pan

Point PanGestureRecognizer::translationInView(const View* view) const {
    if (!view) return translation_;
    // Converting both the translation and the origin, then subtracting, cancels the view's offset
    // and keeps only its rotation and scale.
    return minus(view->convertPointFrom(translation_, nullptr), view->convertPointFrom(Point{}, nullptr));
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    // The inverse mapping, from the view's space into window coordinates, by the same difference
    // of two points.
    translation_ = view
                       ? minus(view->convertPoint(translation, nullptr), view->convertPoint(Point{}, nullptr))
                       : translation;
}

void PanGestureRecognizer::touchesChanged(double) {
    // The mean movement of the fingers that were already down, so a finger landing or lifting does not
    // make the gesture jump the way the centroid does.
    Point sum;
    int moving = 0;
    for (auto& t : touches()) {
        // A finger that just landed has no movement yet and stays out of the divisor. Example: one
        // finger moves (+10,0) while a second lands, and the delta is (10,0), not (5,0).
        if (t.phase == TouchPhase::Began) continue;
        sum.translate_by(t.location.x - t.previous.x, t.location.y - t.previous.y);
        ++moving;
    }
    const Point delta = moving ? Point{sum.x / moving, sum.y / moving} : Point{};
    translation_.translate_by(delta.x, delta.y);
    // travel_ builds up from reset, whatever setTranslation does, so the threshold measures the
    // real finger movement.
    travel_.translate_by(delta.x, delta.y);
    const bool anyDown = numberOfTouches() > 0;

    if (state_ == GestureState::Possible) {
        // When the fingers lift before reaching the threshold, the gesture fails without any
        // action.
        if (!anyDown) return fail();
        // The Began report already includes the movement made before the threshold.
        if (length(travel_) > movementThreshold) beginOrFail(GestureState::Began);
        return;
    }
    if (!anyDown) return setState(GestureState::Ended);
    // Frames without movement do not report Changed.
    if (delta.x != 0 || delta.y != 0) setState(GestureState::Changed);
}

void PanGestureRecognizer::resetGesture() {
    translation_ = {};
    travel_ = {};
}

// ---------------------------------------------------------------------------------------------------------
// Two fingers

void TwoFingerGestureRecognizer::touchesChanged(double) {
    const auto& all = touches();
    auto find = [&](int id) -> const GestureTouch* {
        auto it = std::find_if(all.begin(), all.end(), [&](auto& t) { return t.id == id; });
        return it == all.end() ? nullptr : &*it;
    };
    // The pair is looked up by id among all tracked fingers, including those that ended this
    // frame.
    const GestureTouch* a = paired_ ? find(first_) : nullptr;
    const GestureTouch* b = paired_ ? find(second_) : nullptr;
    bool moved = false;
    // Movement is measured only for a pair that was already down last frame. A lifting finger's
    // final position still counts.
    if (a && b && a->phase != TouchPhase::Began && b->phase != TouchPhase::Began &&
        (a->location != a->previous || b->location != b->previous)) {
        pairMoved(a->previous, b->previous, a->location, b->location);
        moved = true;
    }
    const bool pairIntact = a && b && a->isDown() && b->isDown();
    const auto down = downTouches();
    if (!pairIntact) {
        // Re-pairs with the first two fingers still down, in landing order. Example: fingers 1, 2
        // and 3 are down and 1 lifts, so the pair becomes 2 and 3.
        paired_ = down.size() >= 2;
        if (paired_) {
            first_ = down[0]->id;
            second_ = down[1]->id;
            pairChanged();
        }
    }

    // With fewer than two fingers, a running gesture ends. A possible one fails once no finger is
    // left, and with one finger it waits for a second.
    if (down.size() < 2) {
        if (isRunning()) return setState(GestureState::Ended);
        if (down.empty()) fail();
        return;
    }
    if (state_ == GestureState::Possible) {
        if (passedThreshold()) beginOrFail(GestureState::Began);
        return;
    }
    // A new pair reports Changed even without movement, since the subclass rebased its
    // measurement.
    if (moved || !pairIntact) setState(GestureState::Changed);
}

void TwoFingerGestureRecognizer::resetGesture() {
    paired_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// Pinch

void PinchGestureRecognizer::setScale(double s) {
    scale_ = s;
    baseScale_ = s;
    // Later scales are s times distance over this distance. Example: setScale(1) at distance 200,
    // then distance 300, gives 1.5.
    baseDistance_ = distance_;
}

void PinchGestureRecognizer::pairMoved(Point, Point, Point a1, Point b1) {
    distance_ = length(minus(b1, a1));
    // Fingers on top of each other give no scale to measure against; start again from the next distance.
    if (baseDistance_ <= 1e-9) {
        baseDistance_ = distance_;
        baseScale_ = scale_;
        return;
    }
    // Example: baseScale 1 and baseDistance 100 with the fingers now at 150 gives a scale of 1.5.
    scale_ = baseScale_ * distance_ / baseDistance_;
}

void PinchGestureRecognizer::pairChanged() {
    const auto down = downTouches();
    // pairChanged runs only after pairing, so at least two fingers are down and these are the two
    // just paired.
    distance_ = length(minus(down[1]->location, down[0]->location));
    baseDistance_ = distance_;
    baseScale_ = scale_;
    // The start distance is set only while possible, so re-pairing during a running pinch does not
    // move the threshold. Example: a start of 100 with a threshold of 10 begins beyond 110 or
    // below 90.
    if (state_ == GestureState::Possible) startDistance_ = distance_;
}

bool PinchGestureRecognizer::passedThreshold() const {
    return std::abs(distance_ - startDistance_) > distanceThreshold;
}

void PinchGestureRecognizer::resetGesture() {
    TwoFingerGestureRecognizer::resetGesture();
    scale_ = baseScale_ = 1;
    baseDistance_ = distance_ = startDistance_ = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Rotation

void RotationGestureRecognizer::pairMoved(Point a0, Point b0, Point a1, Point b1) {
    const Point before = minus(b0, a0);
    const Point after = minus(b1, a1);
    if (length(before) <= 1e-9 || length(after) <= 1e-9) return; // no direction to measure
    // With y pointing down, a growing angle turns clockwise on screen.
    const double turn = wrapAngle(std::atan2(after.y, after.x) - std::atan2(before.y, before.x));
    rotation_ += turn;
    // setRotation changes only rotation_, while turned_ keeps measuring from touch down for the
    // threshold.
    turned_ += turn;
}

bool RotationGestureRecognizer::passedThreshold() const {
    return std::abs(turned_) > angleThreshold;
}

void RotationGestureRecognizer::resetGesture() {
    TwoFingerGestureRecognizer::resetGesture();
    rotation_ = 0;
    turned_ = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Swipe

void SwipeGestureRecognizer::touchesChanged(double time) {
    const auto& all = touches();
    // A second finger, or the finger's removal, fails the swipe.
    if (all.size() != 1) return fail();
    const GestureTouch& t = all.front();
    // Reported where the swipe began.
    location_ = t.start;
    const Point d = minus(t.location, t.start);
    double along = 0;
    double across = 0;
    // along is the signed progress in the wanted direction and across is the sideways drift.
    switch (direction) {
    case SwipeDirection::Right:
        along = d.x, across = d.y;
        break;
    case SwipeDirection::Left:
        along = -d.x, across = d.y;
        break;
    case SwipeDirection::Down:
        along = d.y, across = d.x;
        break;
    case SwipeDirection::Up:
        along = -d.y, across = d.x;
        break;
    }
    if (along >= minimumDistance) {
        const double elapsed = time - t.startTime;
        // An elapsed time of zero or less counts as fast enough rather than dividing by it.
        const bool fastEnough = elapsed <= 0 || along / elapsed >= minimumSpeed;
        // Example: Right with d=(60,10) after 0.2 seconds gives 60 ≥ 50, a speed of 300 ≥ 200 and
        // |10| ≤ 0.6×60=36, so it is Recognized.
        if (fastEnough && std::abs(across) <= maximumSlope * along) {
            beginOrFail(GestureState::Recognized);
            return;
        }
        return fail();
    }
    // Far enough to have been a swipe, but another way.
    if (length(d) >= minimumDistance) return fail();
    // Lifting before covering minimumDistance fails the swipe.
    if (t.phase == TouchPhase::Ended) fail();
}

} // namespace plakio
