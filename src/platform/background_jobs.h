#pragma once
// Background work that belongs to one owner. A job uses what its owner holds (a codec, a queue to hand its
// result back to), so it must never outlive the owner's teardown: jobs not yet started when the owner
// goes are dropped, and the owner's teardown waits for the ones already running.
#include "platform/queue.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace plakio {

class BackgroundJobs {
  public:
    BackgroundJobs();
    // Cancels and waits, as cancelAndWait does.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Runs `task` on `queue`, unless the jobs are cancelled before it starts.
    void run(BackgroundQueue& queue, Task task);
    // Drops every job that has not started (and every job run from now on) and returns once the ones
    // already running have finished. Never call it from one of the jobs.
    void cancelAndWait();

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool cancelled = false;
        int running = 0;
    };
    // Shared with the jobs still queued, which may start after the owner is gone and must then find
    // the cancellation, not freed memory.
    std::shared_ptr<State> state_;
};

} // namespace plakio
