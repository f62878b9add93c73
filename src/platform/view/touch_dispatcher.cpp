/*
 * Routes raw touch events from a root view to gesture recognisers and arbitrates between them.
 * registry_ owns the recognisers attached to views; sequence_ lists the recognisers following the
 * current fingers and which finger ids each receives; active_ lists the fingers seen landing.
 * handleFrame converts locations to window coordinates, joins new fingers to the recognisers of
 * the hit view and its ancestors, and gives each participant its samples. It then drops lifted
 * fingers and retires participants left without fingers. As the arbiter, it lets a recogniser
 * begin only alongside compatible running ones, and fails incompatible possible ones once it has
 * begun.
 */
#include "platform/view/touch_dispatcher.h"

#include "platform/view/view.h"

#include <algorithm>

namespace plakio {

namespace {

// Climbs to the top-most ancestor, used to tell whether a recogniser's view still shares the
// root's window.
const View* topOf(const View* v) {
    while (v && v->superview())
        v = v->superview();
    return v;
}

// A local copy, since GestureRecognizer::isRunning is protected.
bool isRunning(const GestureRecognizer& r) {
    return r.state() == GestureState::Began || r.state() == GestureState::Changed;
}

} // namespace

TouchDispatcher::TouchDispatcher(View& root)
    : root_(&root), rootRef_(root.weak_from_this()), rootTracked_(!rootRef_.expired()) {}

TouchDispatcher::~TouchDispatcher() {
    for (auto& p : sequence_) {
        // Reset silently and detached, so no recogniser keeps a pointer to this dispatcher.
        p.recognizer->reset();
        p.recognizer->setArbiter(nullptr);
    }
}

View* TouchDispatcher::root() const {
    if (rootTracked_ && rootRef_.expired()) return nullptr;
    return root_;
}

// ---------------------------------------------------------------------------------------------------------
// Registry

void TouchDispatcher::addGestureRecognizer(View& view, std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    pruneDeadViews();
    // Adding a recogniser again moves it: its earlier registration and any sequence membership go
    // first, so the registry never holds it twice.
    removeGestureRecognizer(*recognizer);
    recognizer->setView(&view);
    registry_.push_back(std::move(recognizer));
}

void TouchDispatcher::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it =
        std::find_if(registry_.begin(), registry_.end(), [&](auto& r) { return r.get() == &recognizer; });
    if (it == registry_.end()) return;
    // Keep it alive until it is fully detached: the registry may hold the last reference.
    std::shared_ptr<GestureRecognizer> keep = *it;
    registry_.erase(it);
    // Leaving the sequence resets it silently, so a running gesture gets no Cancelled action from
    // being removed.
    leaveSequence(keep.get());
    keep->setView(nullptr);
}

void TouchDispatcher::removeGestureRecognizers(View& view) {
    // gestureRecognizers returns a new vector, so removing from registry_ during this loop is
    // allowed.
    for (auto& r : gestureRecognizers(view))
        removeGestureRecognizer(*r);
}

std::vector<std::shared_ptr<GestureRecognizer>> TouchDispatcher::gestureRecognizers(const View& view) const {
    std::vector<std::shared_ptr<GestureRecognizer>> found;
    // A destroyed tracked view makes view() nullptr, so its recognisers never match here.
    for (auto& r : registry_)
        if (r->view() == &view) found.push_back(r);
    return found;
}

size_t TouchDispatcher::recognizerCount() const {
    return static_cast<size_t>(
        std::count_if(registry_.begin(), registry_.end(), [](auto& r) { return r->view() != nullptr; }));
}

void TouchDispatcher::pruneDeadViews() {
    // Collected first, because removing while walking registry_ would invalidate the loop.
    std::vector<std::shared_ptr<GestureRecognizer>> dead;
    for (auto& r : registry_)
        if (!r->view()) dead.push_back(r);
    for (auto& r : dead)
        removeGestureRecognizer(*r);
}

// ---------------------------------------------------------------------------------------------------------
// Touch sequence

bool TouchDispatcher::isTouchActive(int id) const {
    return std::find(active_.begin(), active_.end(), id) != active_.end();
}

TouchDispatcher::Participant* TouchDispatcher::participant(const GestureRecognizer* recognizer) {
    auto it = std::find_if(sequence_.begin(), sequence_.end(),
                           [&](auto& p) { return p.recognizer.get() == recognizer; });
    // The pointer is invalidated by any push_back to or erase from sequence_, so callers look it
    // up again after such changes.
    return it == sequence_.end() ? nullptr : &*it;
}

void TouchDispatcher::leaveSequence(const GestureRecognizer* recognizer) {
    auto it = std::find_if(sequence_.begin(), sequence_.end(),
                           [&](auto& p) { return p.recognizer.get() == recognizer; });
    if (it == sequence_.end()) return;
    // The copy keeps the recogniser alive after its entry is erased, in case the sequence held the
    // last reference.
    std::shared_ptr<GestureRecognizer> keep = it->recognizer;
    sequence_.erase(it);
    keep->reset();
    keep->setArbiter(nullptr);
}

void TouchDispatcher::join(const TouchEvent& event, View& root) {
    const Point window = root.convertPoint(event.location, nullptr);
    // An explicit target overrides hit-testing. A null hit joins no recogniser, but the finger is
    // still recorded as active.
    View* hit = event.target ? event.target : root.hitTest(event.location);
    active_.push_back(event.id);
    // Walks from the hit view up to the root, so ancestors' recognisers receive the finger too,
    // the innermost first.
    for (View* v = hit; v; v = v->superview()) {
        for (auto& r : gestureRecognizers(*v)) {
            if (!r->isEnabled()) continue;
            if (r->shouldReceiveTouch && !r->shouldReceiveTouch(*r, window)) continue;
            Participant* p = participant(r.get());
            if (!p) {
                // A recogniser joining a sequence starts from scratch, whatever it was left in.
                r->reset();
                r->setArbiter(this);
                sequence_.push_back(Participant{r, {}});
                p = &sequence_.back();
            }
            // join runs only for unknown ids, so an id is never listed twice.
            p->touchIds.push_back(event.id);
        }
    }
}

void TouchDispatcher::handleTouch(const TouchEvent& event) {
    handleFrame({event});
}

void TouchDispatcher::handleTouches(const std::vector<TouchEvent>& events) {
    // A finger that appears twice is two frames: its first change must be seen before its second.
    std::vector<TouchEvent> frame;
    for (const TouchEvent& e : events) {
        if (std::any_of(frame.begin(), frame.end(), [&](auto& f) { return f.id == e.id; })) {
            handleFrame(frame);
            frame.clear();
        }
        frame.push_back(e);
    }
    if (!frame.empty()) handleFrame(frame);
}

void TouchDispatcher::cancelAllTouches(double time) {
    std::vector<TouchEvent> frame;
    for (int id : active_)
        frame.push_back(TouchEvent{id, TouchPhase::Cancelled, {}, time, nullptr});
    if (!frame.empty()) handleFrame(frame);
}

void TouchDispatcher::handleFrame(const std::vector<TouchEvent>& frame) {
    View* root = this->root();
    if (!root || frame.empty()) return;
    pruneDeadViews();

    std::vector<TouchSample> samples;
    // The frame is timed by its latest event.
    double time = frame.front().time;
    for (const TouchEvent& e : frame) {
        time = std::max(time, e.time);
        const bool known = isTouchActive(e.id);
        if (!known) {
            if (e.phase != TouchPhase::Began) continue; // a finger we never saw land
            join(e, *root);
        }
        // A repeated Began for a known finger becomes Moved; a new finger's Began stays Began.
        const TouchPhase phase = known && e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        samples.push_back(TouchSample{e.id, phase, root->convertPoint(e.location, nullptr)});
    }
    if (samples.empty()) return;

    // Actions run from here may add and remove recognisers and views: work from a snapshot and check that
    // each recogniser is still in the sequence before it gets its share.
    std::vector<std::shared_ptr<GestureRecognizer>> snapshot;
    for (auto& p : sequence_)
        snapshot.push_back(p.recognizer);
    const View* top = topOf(root);
    for (auto& r : snapshot) {
        Participant* p = participant(r.get());
        // A recogniser removed by an earlier action in this frame is skipped.
        if (!p) continue;
        View* v = r->view();
        if (!v) { // its view is gone
            removeGestureRecognizer(*r);
            continue;
        }
        if (topOf(v) != top) { // its view left the window: the platform cancels its gestures
            r->cancel();
            // cancel reports for a running gesture, and leaving then resets it.
            leaveSequence(r.get());
            continue;
        }
        std::vector<TouchSample> mine;
        for (const TouchSample& s : samples)
            if (std::find(p->touchIds.begin(), p->touchIds.end(), s.id) != p->touchIds.end())
                mine.push_back(s);
        // Each recogniser receives only the fingers it joined.
        if (!mine.empty()) r->handleTouches(mine, time);
    }

    // Lifted fingers leave the sequence; a recogniser left without fingers is done with it.
    for (const TouchSample& s : samples) {
        // This runs after every recogniser has seen the frame, so none misses a lift.
        if (s.phase != TouchPhase::Ended && s.phase != TouchPhase::Cancelled) continue;
        std::erase(active_, s.id);
        for (auto& p : sequence_)
            std::erase(p.touchIds, s.id);
    }
    std::vector<const GestureRecognizer*> done;
    for (auto& p : sequence_)
        if (p.touchIds.empty()) done.push_back(p.recognizer.get());
    // Collected first, because leaveSequence erases from sequence_.
    for (auto* r : done)
        leaveSequence(r);
}

// ---------------------------------------------------------------------------------------------------------
// Arbitration

bool TouchDispatcher::mayBegin(const GestureRecognizer& recognizer) {
    for (auto& p : sequence_) {
        const GestureRecognizer& other = *p.recognizer;
        // Only running recognisers can block; possible ones are dealt with in didBegin.
        if (&other == &recognizer || !isRunning(other)) continue;
        if (!GestureRecognizer::canRecognizeSimultaneously(recognizer, other)) return false;
    }
    return true;
}

void TouchDispatcher::didBegin(GestureRecognizer& recognizer) {
    for (auto& p : sequence_) {
        GestureRecognizer& other = *p.recognizer;
        // Possible ones that cannot act alongside the new one fail silently, while running ones
        // were already checked by mayBegin.
        if (&other == &recognizer || other.state() != GestureState::Possible) continue;
        if (!GestureRecognizer::canRecognizeSimultaneously(recognizer, other)) other.fail();
    }
}

} // namespace plakio
