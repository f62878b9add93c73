#pragma once
// A main queue whose time moves only when its owner says so: every task due within the advanced span
// runs at once, in order of due time (ties in the order they were scheduled). A batch tool such as the
// command line uses it to let delayed steps settle without waiting; tests use it as their clock.
#include "platform/queue.h"

#include <map>
#include <utility>

namespace plakio {

class VirtualTimeQueue : public MainQueue {
  public:
    TimerId post(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;
    double now() const override { return now_; }

    // Runs everything due up to now + seconds, including tasks those tasks schedule inside the span.
    void advance(double seconds);
    // Runs what is due now (posted tasks and zero delays).
    void runPending() { advance(0); }
    size_t pendingCount() const { return tasks_.size(); }

  private:
    struct Entry {
        TimerId id;
        Task task;
        double interval; // > 0 for repeating timers
    };
    TimerId schedule(double due, Task task, double interval);

    double now_ = 0;
    TimerId nextId_ = 1;
    // (due time, sequence) -> entry
    std::map<std::pair<double, TimerId>, Entry> tasks_;
};

} // namespace plakio
