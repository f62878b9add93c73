/*
 * Jobs share one State with their owner: run queues a wrapper that checks for cancellation and
 * counts itself running, and cancelAndWait sets the flag and waits for that count to reach zero.
 */
#include "platform/background_jobs.h"

namespace plakio {

BackgroundJobs::BackgroundJobs() : state_(std::make_shared<State>()) {}

BackgroundJobs::~BackgroundJobs() {
    cancelAndWait();
}

void BackgroundJobs::run(BackgroundQueue& queue, Task task) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) return;
    }
    queue.async([state = state_, task = std::move(task)] {
        {
            std::lock_guard lock(state->mutex);
            // Checked again at start, since cancellation may come while the job waits in the
            // queue; this uses the same lock as cancelAndWait, so no job starts once it waits.
            if (state->cancelled) return;
            ++state->running;
        }
        // Counted out even when the task throws, or the owner's teardown would wait for ever.
        struct Finish {
            State& state;
            ~Finish() {
                {
                    std::lock_guard lock(state.mutex);
                    --state.running;
                }
                state.finished.notify_all();
            }
        } finish{*state};
        task();
    });
}

void BackgroundJobs::cancelAndWait() {
    std::unique_lock lock(state_->mutex);
    state_->cancelled = true;
    state_->finished.wait(lock, [this] { return state_->running == 0; });
}

} // namespace plakio
