// The queue a screen's logic runs on: every task it ran is followed by the listener's call, and a queue
// set to a faster pace (the tips in the UI tests) shortens every delay and quickens its time alike, so
// the logic's timing stays consistent with itself.
#include "notifying_queue.h"

#include "platform/testing/manual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plakio::ui {
namespace {

TEST(NotifyingQueue, DelaysAndTimeFollowThePaceAndEveryTaskIsFollowedByTheListener) {
    for (const double pace : {1.0, 4.0}) {
        SCOPED_TRACE("pace " + std::to_string(pace));
        testing::ManualClock clock;
        NotifyingQueue queue(clock, pace);
        std::vector<std::string> log;
        double delayEndedAt = -1;
        queue.setListener([&] { log.push_back("listener"); });
        queue.after(3.0, [&] {
            log.push_back("delay");
            delayEndedAt = queue.now();
        });
        const TimerId ticks = queue.every(2.0, [&] { log.push_back("tick"); });
        clock.advance(2.5 / pace);
        EXPECT_EQ(log, (std::vector<std::string>{"tick", "listener"}));
        clock.advance(1.0 / pace);
        EXPECT_EQ(log, (std::vector<std::string>{"tick", "listener", "delay", "listener"}));
        EXPECT_DOUBLE_EQ(delayEndedAt, 3.0) << "the queue's own time";
        queue.cancel(ticks);
        clock.advance(10);
        EXPECT_EQ(log.size(), 4u) << "nothing after the cancel";
        EXPECT_DOUBLE_EQ(queue.now(), (3.5 / pace + 10) * pace);
    }
}

} // namespace
} // namespace plakio::ui
