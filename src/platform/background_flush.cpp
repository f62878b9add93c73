/*
 * Runs fdatasync on a worker thread started by the constructor each time request sets the flag;
 * finish sets the stop flag, joins the thread and reports whether any sync failed.
 */
#include "platform/background_flush.h"

#include <unistd.h>

namespace plakio {

// The thread starts last because thread_ is declared after every member that run reads, so they
// are all built before it runs.
BackgroundFlush::BackgroundFlush(int fd) : fd_(fd), thread_([this] { run(); }) {}

BackgroundFlush::~BackgroundFlush() { finish(); }

void BackgroundFlush::request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

bool BackgroundFlush::finish() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    return !failed_;
}

void BackgroundFlush::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        // Whoever stops flushes the whole file itself next.
        if (stopping_) return;
        // Cleared before syncing, so a request that arrives during the sync brings another one.
        requested_ = false;
        lock.unlock();
        const bool flushed = ::fdatasync(fd_) == 0;
        lock.lock();
        if (!flushed) failed_ = true;
    }
}

} // namespace plakio
