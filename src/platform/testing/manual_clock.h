#pragma once
// Virtual time for tests: nothing runs until the test advances the clock.
#include "platform/queue.h"
#include "platform/virtual_time_queue.h"

#include <vector>

namespace plakio::testing {

class ManualClock final : public VirtualTimeQueue {};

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
