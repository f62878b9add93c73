/*
 * QtMainQueue runs tasks on the thread that made it. It keeps each scheduled task in a shared
 * State, keyed by id and guarded by a mutex. post queues a call on the State's context object,
 * while after and every create a QTimer there on the main thread. When a call or timer fires, fire
 * looks the id up, removes one-shot entries and runs the task unlocked. cancel erases the entry,
 * so a later fire finds nothing, and stops any timer on the main thread. QtBackgroundQueue hands
 * tasks to its own QThreadPool and waits for them when destroyed.
 */
#include "platform/qt/qt_queue.h"

#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace plakio::qt {

// context receives every queued call and is the parent of every timer, so those calls and timers
// are dropped together with the State.
struct QtMainQueue::State : std::enable_shared_from_this<State> {
    struct Entry {
        std::shared_ptr<Task> task;
        QTimer* timer = nullptr; // owned by `context`
        bool repeating = false;
    };

    QObject context; // lives on the main thread; queued calls die with it
    std::mutex mutex;
    std::unordered_map<TimerId, Entry> entries;
    std::atomic<TimerId> nextId{1};

    bool onMainThread() const { return QThread::currentThread() == context.thread(); }

    // Runs `work` on the main thread: now when already there, else on its next turn.
    template <typename F> void onMain(F work) {
        // The main thread is the one context belongs to, which is the thread that constructed the
        // queue.
        if (onMainThread())
            work();
        else
            QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
    }

    TimerId add(Task task, bool repeating) {
        // The id comes from the atomic before the lock is taken, which keeps ids unique across
        // threads without holding the mutex.
        const TimerId id = nextId++;
        std::lock_guard lock(mutex);
        // Entries start with no timer; startTimer attaches one later on the main thread. A cancel
        // in between sees nullptr and only erases.
        entries.emplace(id, Entry{std::make_shared<Task>(std::move(task)), nullptr, repeating});
        return id;
    }

    void fire(TimerId id) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard lock(mutex);
            auto it = entries.find(id);
            if (it == entries.end()) return;
            task = it->second.task;
            // The task is held through its own shared_ptr copy, so erasing a one-shot entry here
            // cannot free it mid-run. A task that cancels its own one-shot id finds nothing. A
            // repeating entry stays until cancelled.
            if (!it->second.repeating) {
                // deleteLater rather than delete, because fire runs from inside this very timer's
                // timeout signal.
                if (it->second.timer) it->second.timer->deleteLater();
                entries.erase(it);
            }
        }
        // Unlocked: the task may post, schedule or cancel (itself included).
        if (task && *task) (*task)();
    }

    void startTimer(TimerId id, int ms, bool repeating) {
        auto* timer = new QTimer(&context);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeating);
        QObject::connect(timer, &QTimer::timeout, &context, [this, id] { fire(id); });
        {
            std::lock_guard lock(mutex);
            auto it = entries.find(id);
            // The entry can vanish between add and this call when cancel runs first; the unstarted
            // timer is then deleted at once.
            if (it == entries.end()) { // cancelled before it could start
                delete timer;
                return;
            }
            it->second.timer = timer;
        }
        // The timer is started after the lock is released, now that the entry owns it.
        timer->start(ms);
    }
};

namespace {
int milliseconds(double seconds) {
    // Zero, negative and NaN delays all give 0, because the negated comparison is true for NaN.
    if (!(seconds > 0)) return 0;
    // Rounded to the nearest millisecond, so 0.0015 s gives 2 ms and 0.0004 s gives 0. Very long
    // delays are capped at the int maximum.
    const double ms = std::round(seconds * 1000);
    return static_cast<int>(std::min(ms, static_cast<double>(std::numeric_limits<int>::max())));
}
} // namespace

QtMainQueue::QtMainQueue() : state_(std::make_shared<State>()) {
    clock_.start();
}

QtMainQueue::~QtMainQueue() = default;

TimerId QtMainQueue::post(Task task) {
    const TimerId id = state_->add(std::move(task), false);
    // Always queued, even on the main thread: a post runs after the current call returns.
    State* state = state_.get();
    // A raw State pointer is captured; context is a member of State, so the queued call is dropped
    // if State is destroyed first.
    QMetaObject::invokeMethod(
        &state->context, [state, id] { state->fire(id); }, Qt::QueuedConnection);
    return id;
}

TimerId QtMainQueue::after(double seconds, Task task) {
    const TimerId id = state_->add(std::move(task), false);
    State* state = state_.get();
    const int ms = milliseconds(seconds);
    state->onMain([state, id, ms] { state->startTimer(id, ms, false); });
    return id;
}

TimerId QtMainQueue::every(double seconds, Task task) {
    const TimerId id = state_->add(std::move(task), true);
    State* state = state_.get();
    // For example, every(0.0002) rounds to 0 ms and is raised to 1 ms.
    const int ms = std::max(1, milliseconds(seconds)); // a zero interval would starve the event loop
    state->onMain([state, id, ms] { state->startTimer(id, ms, true); });
    return id;
}

void QtMainQueue::cancel(TimerId id) {
    State* state = state_.get();
    QTimer* timer = nullptr;
    {
        std::lock_guard lock(state->mutex);
        auto it = state->entries.find(id);
        // Unknown ids and one-shot ids that have already fired are ignored, so a second cancel
        // does nothing.
        if (it == state->entries.end()) return;
        timer = it->second.timer;
        state->entries.erase(it);
    }
    // With no timer attached, erasing is enough: both fire and startTimer find no entry and stop.
    if (!timer) return;
    // The timer belongs to the main thread: stop it there.
    state->onMain([timer] {
        timer->stop();
        timer->deleteLater();
    });
}

double QtMainQueue::now() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

QtBackgroundQueue::QtBackgroundQueue() : pool_(std::make_unique<QThreadPool>()) {}

QtBackgroundQueue::~QtBackgroundQueue() {
    // Destruction blocks until the pool's queued and running tasks finish.
    pool_->waitForDone();
}

void QtBackgroundQueue::async(Task task) {
    // An empty task is dropped instead of being queued.
    if (!task) return;
    pool_->start(std::move(task));
}

void QtBackgroundQueue::waitForDone() {
    pool_->waitForDone();
}

} // namespace plakio::qt
