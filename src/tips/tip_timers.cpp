#include "tips/tip_timers.h"

namespace plakio::tips {

void TipTimers::after(double seconds, Task task) {
    // The id is known only once scheduled; the task reads it when it runs.
    auto id = std::make_shared<TimerId>(0);
    *id = queue_.after(seconds, [this, id, task = std::move(task)] {
        live_.erase(*id);
        if (task) task();
    });
    live_.insert(*id);
}

TimerId TipTimers::every(double seconds, Task task) {
    const TimerId id = queue_.every(seconds, std::move(task));
    live_.insert(id);
    return id;
}

void TipTimers::cancel(TimerId id) {
    if (live_.erase(id)) queue_.cancel(id);
}

void TipTimers::animate(double duration, const std::function<void()>& changes, Task then) {
    // The completion is ours rather than the animator's, so that cancelling takes it back too.
    animator_.animate(duration, changes);
    if (then) after(duration, std::move(then));
}

void TipTimers::cancelAll() {
    for (const TimerId id : live_)
        queue_.cancel(id);
    live_.clear();
}

} // namespace plakio::tips
