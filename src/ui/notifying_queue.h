#pragma once
// A main queue that passes everything on to another and calls a listener after every task it ran, so
// that what a timer or a delayed step of the logic changed reaches the screen.
#include "platform/queue.h"

#include <functional>
#include <memory>

namespace plakio::ui {

class NotifyingQueue final : public MainQueue {
  public:
    explicit NotifyingQueue(MainQueue& inner) : inner_(inner) {}

    void setListener(std::function<void()> listener) {
        listener_ = std::make_shared<std::function<void()>>(std::move(listener));
    }
    void dropListener() { listener_.reset(); }

    TimerId post(Task task) override { return inner_.post(wrap(std::move(task))); }
    TimerId after(double seconds, Task task) override { return inner_.after(seconds, wrap(std::move(task))); }
    TimerId every(double seconds, Task task) override { return inner_.every(seconds, wrap(std::move(task))); }
    void cancel(TimerId id) override { inner_.cancel(id); }
    double now() const override { return inner_.now(); }

  private:
    Task wrap(Task task) const {
        std::weak_ptr<std::function<void()>> listener = listener_;
        return [task = std::move(task), listener] {
            if (task) task();
            if (auto notify = listener.lock()) (*notify)();
        };
    }

    MainQueue& inner_;
    std::shared_ptr<std::function<void()>> listener_;
};

} // namespace plakio::ui
