/*
 * Runs animation changes at once with a temporary current duration, then schedules the completion
 * on the main queue.
 */
#include "platform/view/animator.h"

namespace plakio {

void Animator::animate(double duration, const std::function<void()>& changes,
                       std::function<void(bool)> completion) {
    // Restoring the outer duration afterwards lets nested calls hand back the enclosing one.
    const double outer = currentDuration_;
    ++depth_;
    currentDuration_ = duration;
    if (hook_) hook_(duration);
    if (changes) changes();
    --depth_;
    currentDuration_ = outer;
    // The completion always reports finished, `duration` seconds after this call.
    if (completion) {
        queue_.after(duration, [completion = std::move(completion)] { completion(true); });
    }
}

} // namespace plakio
