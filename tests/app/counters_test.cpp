// The launch and foreground sequences as tables: stored counters and one event in, prompts and
// counters out. The two sequences test their counters at different moments and against different
// thresholds, which is what these tables pin down.
#include "app_harness.h"

#include <gtest/gtest.h>

using namespace plakio;
using namespace plakio::testing;

namespace {

// Which harness entry point a case drives: launch() or foreground(), each of which then runs the
// pending work.
enum class Event { Launch, Foreground };

// One table row. The counters and the ShowMoreApps flag stored before the event, seeded through
// installed, then the prompts expected and the stored counters after it.
struct CounterCase {
    const char* name;
    Event event;
    std::int64_t rate, moreApps;
    bool showMoreApps;
    // Expected:
    bool ratingPrompt, moreAppsPrompt;
    std::int64_t rateAfter, moreAppsAfter;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const CounterCase& c) {
    return os << c.name;
}

class CounterTable : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterTable, PromptsAndCountersAfterOneEvent) {
    const CounterCase& c = GetParam();
    AppHarness h;
    h.installed(c.rate, c.moreApps, c.showMoreApps);
    if (c.event == Event::Launch)
        h.launch();
    else
        h.foreground();
    // The more-apps prompt waits a second on the main queue.
    h.clock.advance(1.0);

    // Prompts are counted by alert title, so each expectation is exactly zero or one alert of that
    // kind.
    EXPECT_EQ(h.ratingPrompts(), c.ratingPrompt ? 1 : 0);
    EXPECT_EQ(h.moreAppsPrompts(), c.moreAppsPrompt ? 1 : 0);
    EXPECT_EQ(h.rateCounter(), c.rateAfter);
    EXPECT_EQ(h.moreAppsCounter(), c.moreAppsAfter);
}

// The case name becomes the test suffix, so names must be unique within an instantiation and use
// only letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<CounterCase>& param) {
    return param.param.name;
}

constexpr auto L = Event::Launch;
constexpr auto F = Event::Foreground;

// At launch the rating prompt fires when the counter moves from 3 to 4 (3 in gives a prompt and 0
// out), while the more-apps prompt fires when the launch finds 11 already stored (1, 11 in gives
// 2, 0 out). Otherwise each counter grows by one, except that a set ShowMoreApps keeps 11 at 11.
INSTANTIATE_TEST_SUITE_P(
    Launch, CounterTable,
    ::testing::Values(
        // name,                               event rate more  shown | rating more-apps rate more
        CounterCase{"counts_both_from_zero", L, 0, 0, false, false, false, 1, 1},
        CounterCase{"rating_adds_then_tests_2_to_3", L, 2, 5, false, false, false, 3, 6},
        CounterCase{"rating_prompt_on_3_to_4", L, 3, 5, false, true, false, 0, 6},
        CounterCase{"finding_4_raises_to_5_silently", L, 4, 5, false, false, false, 5, 6},
        CounterCase{"rating_past_4_only_grows", L, 9, 5, false, false, false, 10, 6},
        CounterCase{"more_apps_10_is_not_the_launch_threshold", L, 1, 10, false, false, false, 2, 11},
        CounterCase{"more_apps_prompt_when_launch_finds_11", L, 1, 11, false, false, true, 2, 0},
        CounterCase{"answered_prompt_keeps_11_at_launch", L, 1, 11, true, false, false, 2, 11},
        CounterCase{"more_apps_past_11_grows", L, 1, 12, false, false, false, 2, 13},
        CounterCase{"both_prompts_on_one_launch", L, 3, 11, false, true, true, 0, 0}),
    nameOf);

// The foreground tests before it counts, and at different thresholds. It prompts on finding 4 for
// rating and on finding 10 for more apps. So 3 becomes 4 silently, 11 just grows to 12, and a set
// ShowMoreApps keeps 10 at 10.
INSTANTIATE_TEST_SUITE_P(
    Foreground, CounterTable,
    ::testing::Values(CounterCase{"counts_both", F, 1, 1, false, false, false, 2, 2},
                      CounterCase{"rating_3_becomes_4_silently", F, 3, 1, false, false, false, 4, 2},
                      CounterCase{"rating_prompt_when_finding_4", F, 4, 1, false, true, false, 0, 2},
                      CounterCase{"rating_past_4_only_grows", F, 5, 1, false, false, false, 6, 2},
                      CounterCase{"more_apps_9_becomes_10_silently", F, 1, 9, false, false, false, 2, 10},
                      CounterCase{"more_apps_prompt_when_finding_10", F, 1, 10, false, false, true, 2, 0},
                      CounterCase{"answered_prompt_keeps_10", F, 1, 10, true, false, false, 2, 10},
                      CounterCase{"more_apps_11_is_not_the_foreground_threshold", F, 1, 11, false, false,
                                  false, 2, 12},
                      CounterCase{"both_prompts_on_one_return", F, 4, 10, false, true, true, 0, 0}),
    nameOf);

// --- Sequences of events ------------------------------------------------------------------------

TEST(CounterSequence, LaunchThenThreeForegroundsReachFourAndTheFourthPrompts) {
    AppHarness h;
    h.launch();
    // The first launch leaves 1. Each of the three returns adds one without a prompt, because a
    // return prompts only when it finds 4. The fourth return then finds 4, prompts and resets the
    // counter to 0.
    std::vector<std::int64_t> counts{h.rateCounter()};
    for (int i = 0; i < 3; ++i) {
        h.foreground();
        counts.push_back(h.rateCounter());
    }
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(h.ratingPrompts(), 0);

    h.foreground();
    EXPECT_EQ(h.ratingPrompts(), 1);
    EXPECT_EQ(h.rateCounter(), 0);
}

TEST(CounterSequence, LaunchesAlonePromptOnTheFourthLaunch) {
    // Three launches take the counter from 0 to 3. The fourth launch moves it from 3 to 4, which
    // is the launch trigger, so launches alone prompt too.
    AppHarness h;
    for (int launch = 1; launch <= 3; ++launch) {
        h.launch();
        EXPECT_EQ(h.ratingPrompts(), 0) << "launch " << launch;
    }
    h.launch();
    EXPECT_EQ(h.ratingPrompts(), 1);
    EXPECT_EQ(h.rateCounter(), 0);
}

TEST(CounterSequence, ALaunchThatSkipsFourNeverPromptsAgain) {
    AppHarness h;
    h.installed(4, 1);
    // Finding 4, a launch moves the counter to 5 without a prompt, and past 4 neither sequence can
    // trigger again. Of the thirty events, ten are launches (i divisible by 3) and twenty are
    // returns, each adding one: 5 + 30 = 35.
    h.launch();
    EXPECT_EQ(h.rateCounter(), 5);
    for (int i = 0; i < 30; ++i)
        i % 3 ? h.foreground() : h.launch();
    EXPECT_EQ(h.ratingPrompts(), 0);
    EXPECT_EQ(h.rateCounter(), 35);
}

TEST(CounterSequence, MoreAppsPromptComesOneSecondAfterTheForegroundWithTheCounterAtZero) {
    AppHarness h;
    h.installed(1, 10);
    h.foreground();
    // The reset to 0 happens within the foreground call, before the delayed prompt. The prompt
    // itself appears only once a full second of virtual time has passed.
    EXPECT_EQ(h.moreAppsCounter(), 0);
    h.clock.advance(0.99);
    EXPECT_EQ(h.moreAppsPrompts(), 0);
    h.clock.advance(0.01);
    ASSERT_EQ(h.moreAppsPrompts(), 1);
    EXPECT_EQ(h.moreAppsCounter(), 0);
    // The foreground's closing flush carried the reset to the disk.
    EXPECT_EQ(std::get<std::int64_t>(h.settings.onDisk().at("moreAppsValue")), 0);
}

TEST(CounterSequence, ClosingTheMoreAppsPromptLetsItComeRoundAgain) {
    AppHarness h;
    h.installed(1, 10);
    h.foreground();
    h.clock.advance(1.0);
    ASSERT_TRUE(h.alerts.press("Cancel"));
    // runPending lets any work scheduled by the press run before the flag is read.
    h.clock.runPending();
    EXPECT_FALSE(h.settings.boolForKey("ShowMoreApps"));

    // From 0 it takes ten returns to reach 10 again; the eleventh finds it.
    for (int i = 0; i < 10; ++i)
        h.foreground();
    h.clock.advance(1.0);
    // Ten returns from 0 reach 10 silently, so the count is still the single prompt from before
    // Cancel.
    EXPECT_EQ(h.moreAppsPrompts(), 1);
    h.foreground();
    h.clock.advance(1.0);
    EXPECT_EQ(h.moreAppsPrompts(), 2);
}

// Where the sequences flush: the foreground always ends on the disk; a launch flushes the counters only
// through its more-apps step, which a launch finding 11 skips.
TEST(CounterFlush, ForegroundEndsWithEverythingOnTheDisk) {
    AppHarness h;
    h.installed(4, 10);
    h.foreground();
    // installed(4, 10) makes this foreground hit both thresholds. The last flushed copy, not the
    // in-memory values, must already hold both resets.
    const auto disk = h.settings.onDisk();
    EXPECT_EQ(std::get<std::int64_t>(disk.at("rateValueCounter")), 0);
    EXPECT_EQ(std::get<std::int64_t>(disk.at("moreAppsValue")), 0);
}

TEST(CounterFlush, LaunchFlushesAfterCounting) {
    AppHarness h;
    h.installed(2, 3);
    h.launch();
    // 2 and 3 meet no threshold, so the flush after counting carries the plain increments 3 and 4.
    const auto disk = h.settings.onDisk();
    EXPECT_EQ(std::get<std::int64_t>(disk.at("rateValueCounter")), 3);
    EXPECT_EQ(std::get<std::int64_t>(disk.at("moreAppsValue")), 4);
}

TEST(CounterFlush, LaunchFindingElevenLeavesTheCountersInMemory) {
    AppHarness h;
    h.installed(2, 11, true);
    h.launch();
    // With ShowMoreApps set and 11 found, the more-apps step is skipped and nothing is flushed.
    // The incremented rate counter exists only in memory.
    EXPECT_TRUE(h.settings.flushes.empty());
    EXPECT_EQ(h.rateCounter(), 3);
}

TEST(BrushTag, EveryLaunchResetsIt) {
    // Zero, positive and negative stored values are all reset. Each value gets a fresh harness, so
    // no state carries over from one launch to the next.
    for (std::int64_t stored : {0, 1, 7, -2}) {
        AppHarness h;
        h.installed(0, 0);
        h.settings.setInteger("BrushTagValue", stored);
        h.launch();
        EXPECT_EQ(h.settings.integerForKey("BrushTagValue"), 0) << stored;
    }
}

} // namespace
