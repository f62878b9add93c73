/*
 * Threads started here each loop in run, taking jobs from one shared queue under the mutex; post
 * appends a job and wakes one thread, and the destructor sets stopping_ and wakes them all before
 * joining.
 */
#include "platform/picture/codecs/work_pool.h"

#include <algorithm>

namespace plakio::codecs {

int WorkPool::processors() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkPool::WorkPool(int threads) {
    const int count = threads > 0 ? threads : std::min(4, processors());
    threads_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        threads_.emplace_back([this] { run(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void WorkPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping alone does not end a thread: it returns only once the queue is empty, so
            // jobs queued before destruction still run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace plakio::codecs
