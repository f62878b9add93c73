#pragma once
// Main and background queues. The logic schedules its fixed delays here; tests drive a manual clock.
#include <cstdint>
#include <functional>

namespace plakio {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

class MainQueue {
public:
    virtual ~MainQueue() = default;
    // Runs on the next turn of the main loop, after the current call returns.
    virtual TimerId post(Task task) = 0;
    virtual TimerId after(double seconds, Task task) = 0;
    // Repeats every interval until cancelled.
    virtual TimerId every(double seconds, Task task) = 0;
    virtual void cancel(TimerId id) = 0;
    // Seconds since an arbitrary start; virtual time in tests.
    virtual double now() const = 0;
};

class BackgroundQueue {
public:
    virtual ~BackgroundQueue() = default;
    virtual void async(Task task) = 0;
};

} // namespace plakio
