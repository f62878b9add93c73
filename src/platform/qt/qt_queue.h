#pragma once
// The main queue on Qt's event loop and the background queue on a thread pool.
#include "platform/queue.h"

#include <QElapsedTimer>

#include <memory>

class QObject;
class QThreadPool;

namespace plakio::qt {

// Tasks run on the thread that created the queue (the GUI thread), in the order they become due.
// post, after and every may be called from any thread; cancel too.
class QtMainQueue final : public MainQueue {
  public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    TimerId post(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;
    double now() const override;

  private:
    struct State;
    std::shared_ptr<State> state_;
    QElapsedTimer clock_;
};

class QtBackgroundQueue final : public BackgroundQueue {
  public:
    QtBackgroundQueue();
    // Waits for the tasks already started or queued.
    ~QtBackgroundQueue() override;
    QtBackgroundQueue(const QtBackgroundQueue&) = delete;
    QtBackgroundQueue& operator=(const QtBackgroundQueue&) = delete;

    void async(Task task) override;
    // Blocks until every queued task has run (for shutdown and tests).
    void waitForDone();

  private:
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace plakio::qt
