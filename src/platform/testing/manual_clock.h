#pragma once
// Virtual time for tests: nothing runs until the test advances the clock, and then every due task
// runs in order of due time, ties in the order they were scheduled.
#include "platform/queue.h"

#include <map>
#include <utility>
#include <vector>

namespace plakio::testing {

class ManualClock final : public MainQueue {
public:
    TimerId post(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;
    double now() const override { return now_; }

    // Runs everything due up to now + seconds, including tasks those tasks schedule inside the window.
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

// Runs background work only when the test says so, on the test's thread.
class ManualBackgroundQueue final : public BackgroundQueue {
public:
    void async(Task task) override { tasks_.push_back(std::move(task)); }
    size_t pendingCount() const { return tasks_.size(); }
    void drain();

private:
    std::vector<Task> tasks_;
};

} // namespace plakio::testing
