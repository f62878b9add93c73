#pragma once
// Delivers raw touches to the gesture recognisers of the view tree and decides which of them may act.
//
// A finger that lands is hit-tested against the root view; the recognisers attached to the touched view
// and to every view above it follow that finger until it lifts (fingers landing on different children of
// one view all reach that view's recognisers). A touch sequence lasts from the first finger down to the
// last finger up. Within a sequence only one recogniser may be running at a time, unless one of the two
// answers yes to shouldRecognizeSimultaneously for the other; when one begins, those that may not run
// beside it fail.
#include "platform/view/gestures.h"

#include <memory>
#include <vector>

namespace plakio {

class View;

struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;         // in the root view's coordinates
    double time = 0;        // seconds on the main queue's clock
    View* target = nullptr; // on Began: deliver to this view and its ancestors instead of hit-testing
};

class TouchDispatcher final : private GestureArbiter {
  public:
    // The root view must outlive the dispatcher, or be owned by a shared pointer (input is then ignored
    // once it is gone).
    explicit TouchDispatcher(View& root);
    ~TouchDispatcher() override;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Nothing once a shared-owned root is gone.
    View* root() const;

    // Attaches the recogniser to the view (moving it from any view it was on). Views owned by shared
    // pointers may simply go away: their recognisers are dropped. Others must have their recognisers
    // removed first.
    void addGestureRecognizer(View& view, std::shared_ptr<GestureRecognizer> recognizer);
    // Detached recognisers stop at once and silently, even in the middle of a gesture.
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    void removeGestureRecognizers(View& view);
    // In the order they were attached.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view) const;
    size_t recognizerCount() const;

    void handleTouch(const TouchEvent& event);
    // Fingers that changed together (one frame of a multi-touch screen); recognisers see them at once.
    void handleTouches(const std::vector<TouchEvent>& events);
    // Takes every finger away (the window lost them): running gestures are cancelled.
    void cancelAllTouches(double time);

    size_t activeTouchCount() const { return active_.size(); }
    bool isTouchActive(int id) const;

  private:
    struct Participant {
        std::shared_ptr<GestureRecognizer> recognizer;
        std::vector<int> touchIds;
    };

    bool mayBegin(const GestureRecognizer& recognizer) override;
    void didBegin(GestureRecognizer& recognizer) override;

    void handleFrame(const std::vector<TouchEvent>& frame);
    void join(const TouchEvent& event, View& root);
    Participant* participant(const GestureRecognizer* recognizer);
    void leaveSequence(const GestureRecognizer* recognizer);
    void pruneDeadViews();

    View* root_;
    std::weak_ptr<View> rootRef_;
    bool rootTracked_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> registry_; // attachment order
    std::vector<Participant> sequence_;                        // delivery order: touched view first
    std::vector<int> active_;                                  // fingers down, in landing order
};

} // namespace plakio
