#pragma once
// Flushes a file being written to the disk on a thread of its own, while the writer goes on.
//
// A flush costs in proportion to what was written since the last one (under virtualisation the host
// flushes its own copy too: about 0.6 ms a megabyte here), and the writer of a large file would pay it
// all at the end, alone. Flushed every few megabytes beside the writing, the last flush has only the
// last megabytes left.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plakio {

class BackgroundFlush {
public:
    explicit BackgroundFlush(int fd);
    ~BackgroundFlush(); // waits for a flush under way
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // Asks for a flush of what was written so far; one already asked for and not started is enough.
    void request();
    // Waits for a flush under way and stops; false when any flush failed (an error the file's own final
    // flush may no longer hear of).
    bool finish();

private:
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

} // namespace plakio
