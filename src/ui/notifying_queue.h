#pragma once
// A main queue that passes everything on to another and calls a listener after every task it ran, so
// that what a timer or a delayed step of the logic changed reaches the screen.
#include "platform/queue.h"

#include <functional>
#include <memory>

namespace plakio::ui {

class NotifyingQueue final : public MainQueue {
  public:
    // `pace` times faster than the inner queue: delays are that much shorter and time passes that much
    // quicker (1 for the application; tests may play tips faster).
    explicit NotifyingQueue(MainQueue& inner, double pace = 1) : inner_(inner), pace_(pace) {}

    void setListener(std::function<void()> listener) {
        listener_ = std::make_shared<std::function<void()>>(std::move(listener));
    }
    void dropListener() { listener_.reset(); }

    TimerId post(Task task) override { return inner_.post(wrap(std::move(task))); }
    TimerId after(double seconds, Task task) override {
        return inner_.after(seconds / pace_, wrap(std::move(task)));
    }
    TimerId every(double seconds, Task task) override {
        return inner_.every(seconds / pace_, wrap(std::move(task)));
    }
    void cancel(TimerId id) override { inner_.cancel(id); }
    double now() const override { return inner_.now() * pace_; }

  private:
    Task wrap(Task task) const {
        std::weak_ptr<std::function<void()>> listener = listener_;
        return [task = std::move(task), listener] {
            if (task) task();
            if (auto notify = listener.lock()) (*notify)();
        };
    }

    MainQueue& inner_;
    double pace_;
    std::shared_ptr<std::function<void()>> listener_;
};

} // namespace plakio::ui
