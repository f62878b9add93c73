/*
 * Keeps tasks in a map ordered by due time and then by sequence number, so that tasks due at the
 * same time run in the order they were scheduled. advance repeatedly takes the earliest task,
 * moves the clock to it, re-arms a repeating task and then runs it.
 */
#include "platform/virtual_time_queue.h"

#include <algorithm>

namespace plakio {

TimerId VirtualTimeQueue::schedule(double due, Task task, double interval) {
    const TimerId id = nextId_++;
    // The sequence number of a first scheduling is the id itself.
    tasks_.emplace(std::make_pair(due, id), Entry{id, std::move(task), interval});
    return id;
}

TimerId VirtualTimeQueue::post(Task task) {
    return schedule(now_, std::move(task), 0);
}
TimerId VirtualTimeQueue::after(double seconds, Task task) {
    // A negative delay runs at the current time.
    return schedule(now_ + std::max(0.0, seconds), std::move(task), 0);
}
TimerId VirtualTimeQueue::every(double seconds, Task task) {
    // The floor keeps a zero or negative period from re-arming at the same instant forever inside
    // advance.
    const double interval = std::max(seconds, 1e-6);
    return schedule(now_ + interval, std::move(task), interval);
}

void VirtualTimeQueue::cancel(TimerId id) {
    // The map is keyed by time, so cancelling searches it linearly for the id.
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
        if (it->second.id == id) {
            tasks_.erase(it);
            return;
        }
}

void VirtualTimeQueue::advance(double seconds) {
    const double end = now_ + std::max(0.0, seconds);
    // Small tolerance so that 0.1 + 0.2 style sums land on their intended tick.
    constexpr double kEpsilon = 1e-9;
    while (!tasks_.empty() && tasks_.begin()->first.first <= end + kEpsilon) {
        auto node = tasks_.extract(tasks_.begin());
        now_ = std::max(now_, node.key().first);
        Entry entry = std::move(node.mapped());
        if (entry.interval > 0) {
            // Re-arm under the same id before running, so the task may cancel itself.
            tasks_.emplace(std::make_pair(now_ + entry.interval, nextId_++),
                           Entry{entry.id, entry.task, entry.interval});
        }
        entry.task();
    }
    now_ = std::max(now_, end);
}

} // namespace plakio
