// Background work of one owner: the owner's teardown drops what has not started and waits for what runs.
#include "platform/background_jobs.h"
#include "platform/testing/manual_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace plakio;

namespace {

// Each task on a thread of its own, joined when the queue goes.
class ThreadQueue final : public BackgroundQueue {
  public:
    ~ThreadQueue() override {
        for (auto& t : threads_)
            t.join();
    }
    void async(Task task) override { threads_.emplace_back(std::move(task)); }

  private:
    std::vector<std::thread> threads_;
};

} // namespace

TEST(BackgroundJobsTest, JobsNotStartedWhenTheOwnerGoesNeverRun) {
    plakio::testing::ManualBackgroundQueue queue;
    int ran = 0;
    {
        BackgroundJobs jobs;
        jobs.run(queue, [&] { ++ran; });
        jobs.run(queue, [&] { ++ran; });
        queue.drain();
        EXPECT_EQ(ran, 2);
        jobs.run(queue, [&] { ++ran; });
        jobs.run(queue, [&] { ++ran; });
    }
    EXPECT_EQ(queue.pendingCount(), 2u);
    queue.drain();
    EXPECT_EQ(ran, 2);

    BackgroundJobs cancelled;
    cancelled.cancelAndWait();
    cancelled.run(queue, [&] { ++ran; });
    queue.drain();
    EXPECT_EQ(ran, 2);
}

TEST(BackgroundJobsTest, TeardownReturnsOnlyOnceTheRunningJobHasFinished) {
    ThreadQueue queue;
    std::atomic<int> stage{0}; // 1: the job runs; 2: the owner is tearing down
    std::atomic<bool> finished{false};
    auto jobs = std::make_unique<BackgroundJobs>();
    jobs->run(queue, [&] {
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        finished = true;
    });
    while (stage != 1)
        std::this_thread::yield();
    stage = 2;
    jobs.reset();
    EXPECT_TRUE(finished);
}
