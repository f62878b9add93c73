#pragma once
// A few threads for work that splits into independent pieces, such as the bands of a picture being
// compressed. Jobs run in any order on the pool's threads; whoever submitted them collects the results
// in the order it needs.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plakio::codecs {

class WorkPool {
public:
    // `threads` 0 takes one thread per processor, at most four.
    explicit WorkPool(int threads = 0);
    // Runs the jobs already queued, then ends the threads.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    int size() const { return static_cast<int>(threads_.size()); }

    template <class F>
    auto submit(F job) -> std::future<decltype(job())> {
        using Result = decltype(job());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }

    // The processors of this machine, at least one.
    static int processors();

private:
    void post(std::function<void()> job);
    void run();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace plakio::codecs
