/*
 * ManualClock runs scheduled tasks only inside advance, ordered by due time and then by
 * scheduling, with now() reading each task's due time while it runs. Cancelling and repeating
 * timers are checked here too, and Animator runs on the same virtual clock.
 */
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <string>

using namespace plakio;
using plakio::testing::ManualClock;

// Tracing advance(2.0): the post is due at 0, then a at 0.5 and b at 1.0. b's post is due at 1.0,
// so P runs before B at 1.5. c and d share 2.0 and keep scheduling order, and late runs only once
// 0.999 plus 0.001 reach 3.0.
TEST(ManualClockTest, RunsDueTasksInTimeThenSchedulingOrder) {
    ManualClock clock;
    std::string order;
    clock.after(2.0, [&] { order += "c"; });
    clock.after(0.5, [&] { order += "a"; });
    clock.after(2.0, [&] { order += "d"; }); // same time as c: after it
    clock.post([&] { order += "0"; });
    clock.after(1.0, [&] {
        order += "b";
        clock.after(0.5, [&] { order += "B"; }); // due at 1.5, inside the window
        clock.post([&] { order += "P"; });       // due at 1.0, runs before 1.5
    });
    clock.after(3.0, [&] { order += "late"; });
    EXPECT_EQ(order, "");
    clock.advance(2.0);
    EXPECT_EQ(order, "0abPBcd");
    EXPECT_DOUBLE_EQ(clock.now(), 2.0);
    clock.advance(0.999);
    EXPECT_EQ(order, "0abPBcd");
    clock.advance(0.001);
    EXPECT_EQ(order, "0abPBcdlate");
}

TEST(ManualClockTest, TasksSeeTheirOwnDueTime) {
    ManualClock clock;
    double seen = -1;
    clock.after(0.3, [&] { seen = clock.now(); });
    clock.advance(10);
    EXPECT_DOUBLE_EQ(seen, 0.3);
}

TEST(ManualClockTest, CancelAndRepeatingTimers) {
    ManualClock clock;
    int ticks = 0, cancelled = 0;
    TimerId repeating = 0;
    // repeating is assigned before the first tick at 0.25, so the callback can cancel its own
    // timer on the third tick, at 0.75. A pendingCount of 0 shows that cancelled timers leave
    // nothing queued.
    repeating = clock.every(0.25, [&] {
        if (++ticks == 3) clock.cancel(repeating);
    });
    const TimerId gone = clock.after(0.1, [&] { ++cancelled; });
    clock.cancel(gone);
    clock.advance(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(AnimatorTest, AppliesAtOnceAndCompletesAfterTheDuration) {
    ManualClock clock;
    Animator animator(clock);
    double presented = -1;
    animator.setPresentationHook([&](double d) { presented = d; });
    int value = 0;
    bool done = false;
    // animate applies the change at once and hands the duration to the hook, and completion
    // reports true only when 0.29 plus 0.01 reaches 0.3.
    animator.animate(0.3, [&] { value = 5; }, [&](bool finished) { done = finished; });
    EXPECT_EQ(value, 5);
    EXPECT_DOUBLE_EQ(presented, 0.3);
    clock.advance(0.29);
    EXPECT_FALSE(done);
    clock.advance(0.01);
    EXPECT_TRUE(done);
}
