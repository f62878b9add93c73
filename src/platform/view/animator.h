#pragma once
// The toolkit's animation model: model values change at once, the presentation interpolates, and the
// completion runs after the duration on the main queue.
#include "platform/queue.h"

#include <functional>

namespace plakio {

class Animator {
public:
    // The presentation is told that values set inside `changes` should be shown moving over `duration`.
    using PresentationHook = std::function<void(double duration)>;

    explicit Animator(MainQueue& queue) : queue_(queue) {}
    void setPresentationHook(PresentationHook hook) { hook_ = std::move(hook); }

    void animate(double duration, const std::function<void()>& changes,
                 std::function<void(bool finished)> completion = {});
    // Nesting depth of `animate` calls currently applying changes (0 outside of them).
    int activeDepth() const { return depth_; }
    double currentDuration() const { return currentDuration_; }

private:
    MainQueue& queue_;
    PresentationHook hook_;
    int depth_ = 0;
    double currentDuration_ = 0;
};

} // namespace plakio
