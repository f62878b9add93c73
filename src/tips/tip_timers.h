#pragma once
// Every delay, animation end and repeating timer of one tip, kept so that the tip can stop all of them at
// once: a tip whose screen goes away mid-way leaves nothing scheduled behind.
#include "platform/queue.h"
#include "platform/view/animator.h"

#include <functional>
#include <memory>
#include <set>

namespace plakio::tips {

class TipTimers {
  public:
    TipTimers(MainQueue& queue, Animator& animator) : queue_(queue), animator_(animator) {}
    ~TipTimers() { cancelAll(); }
    TipTimers(const TipTimers&) = delete;
    TipTimers& operator=(const TipTimers&) = delete;

    void after(double seconds, Task task);
    // Repeats until cancelled (by id or with the rest).
    TimerId every(double seconds, Task task);
    void cancel(TimerId id);
    // The animator's animation; `then` runs when it ends, unless the timers were cancelled before.
    void animate(double duration, const std::function<void()>& changes, Task then = {});
    void cancelAll();
    // Nothing scheduled.
    bool idle() const { return live_.empty(); }
    double now() const { return queue_.now(); }

  private:
    MainQueue& queue_;
    Animator& animator_;
    std::set<TimerId> live_;
};

} // namespace plakio::tips
