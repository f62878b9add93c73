/*
 * Runs queued background tasks on the caller's thread until none remain.
 */
#include "platform/testing/manual_clock.h"

namespace plakio::testing {

void ManualBackgroundQueue::drain() {
    while (!tasks_.empty()) {
        auto batch = std::move(tasks_);
        tasks_.clear();
        for (auto& t : batch)
            t();
    }
}

} // namespace plakio::testing
