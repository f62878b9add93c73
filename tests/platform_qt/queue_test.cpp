/*
 * Tests the two Qt task queues by scheduling work and then running a local event loop until the
 * expected effects appear. spinUntil drives that loop: a 1 ms poll timer quits it once the
 * predicate holds, and a 10 s single-shot guard quits it regardless. The main-queue tests check
 * that posts run in order before timers, that timers run by delay, that cancellation works, that
 * background work hands results back to the main thread, and that now() never decreases. The
 * background-queue test relies on waitForDone alone, with no event loop.
 */
#include "platform/qt/qt_queue.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plakio;

namespace {

// Runs the event loop until `done` is set, or gives up after a generous time so a broken queue fails
// instead of hanging the test run.
template <typename Done> bool spinUntil(Done done) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);
    QTimer poll;
    // Polling is needed because the predicates read plain variables, which emit no signal the loop
    // could react to.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    loop.exec();
    // The predicate is asked once more because the guard may have ended the loop first; false then
    // fails the caller's ASSERT instead of hanging.
    return done();
}

} // namespace

TEST(QtMainQueue, RunsPostsInOrderThenTimersByTheirDelay) {
    qt::QtMainQueue queue;
    std::vector<std::string> order;
    // This timer is scheduled first but expected last, so timers are ordered by delay, not by when
    // they were scheduled.
    queue.after(0.04, [&] { order.push_back("after 0.04"); });
    queue.post([&] { order.push_back("post 1"); });
    queue.after(0.01, [&] { order.push_back("after 0.01"); });
    queue.post([&] {
        order.push_back("post 2");
        // The expected order puts this nested post before the 0.01 timer: a post queued from
        // inside a task still runs ahead of pending timers.
        queue.post([&] { order.push_back("post from a task"); });
    });
    EXPECT_TRUE(order.empty()); // nothing runs inside the call that schedules it
    ASSERT_TRUE(spinUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order,
              (std::vector<std::string>{"post 1", "post 2", "post from a task", "after 0.01", "after 0.04"}));
}

TEST(QtMainQueue, CancelledTasksNeverRunAndRepeatingTimersRepeatUntilCancelled) {
    qt::QtMainQueue queue;
    bool cancelledRan = false, postCancelledRan = false, finished = false;
    const TimerId timer = queue.after(0.005, [&] { cancelledRan = true; });
    const TimerId posted = queue.post([&] { postCancelledRan = true; });
    // Both are cancelled before the loop runs at all, so neither callback may ever fire.
    queue.cancel(timer);
    queue.cancel(posted);
    int ticks = 0;
    TimerId repeating = 0;
    // The lambda captures `repeating` by reference and reads it only when it ticks, by which time
    // `every` has returned and assigned the id.
    repeating = queue.every(0.002, [&] {
        if (++ticks == 3) queue.cancel(repeating); // a task may cancel its own timer
    });
    // At 0.002 s per tick, 0.06 s leaves room for many more than three ticks, so a cancel that
    // failed would show up as ticks above 3.
    queue.after(0.06, [&] { finished = true; });
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(postCancelledRan);
    EXPECT_EQ(ticks, 3);
    queue.cancel(repeating); // cancelling twice is harmless
}

TEST(QtMainQueue, WorkFromTheBackgroundComesBackToTheMainThread) {
    qt::QtMainQueue queue;
    qt::QtBackgroundQueue background;
    QThread* main = QThread::currentThread();
    QThread* worker = nullptr;
    QThread* callback = nullptr;
    int delayed = 0;
    background.async([&] {
        worker = QThread::currentThread();
        // These are called on the worker thread; the test expects the posted callback to run on
        // the main thread.
        queue.post([&] { callback = QThread::currentThread(); });
        queue.after(0.001, [&] { ++delayed; });
    });
    ASSERT_TRUE(spinUntil([&] { return callback != nullptr && delayed == 1; }));
    EXPECT_NE(worker, main);
    EXPECT_EQ(callback, main);
}

TEST(QtMainQueue, TimeNeverGoesBackwards) {
    qt::QtMainQueue queue;
    double last = queue.now();
    EXPECT_GE(last, 0);
    for (int i = 0; i < 1000; ++i) {
        const double t = queue.now();
        ASSERT_GE(t, last);
        last = t;
    }
}

TEST(QtBackgroundQueue, RunsEveryTaskBeforeWaitReturns) {
    qt::QtBackgroundQueue background;
    // The counter is atomic because the tasks run off the calling thread.
    std::atomic<int> count{0};
    for (int i = 0; i < 50; ++i)
        background.async([&] { ++count; });
    background.waitForDone();
    EXPECT_EQ(count.load(), 50);
}
