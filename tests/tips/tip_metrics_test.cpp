// The tips' sizes by device: the rows of the tour's and the swipe hint's tables.
#include "tips/tip_metrics.h"

#include <gtest/gtest.h>

namespace plakio::tips {
namespace {

// Every phone shares width 320 and scale 2, so only the height can pick a phone's row, and the
// phone cases below differ by height alone.
DeviceInfo phone(double height) {
    return {Idiom::Phone, {320, height}, 2, 0, false};
}

// Both large-tablet tour cases pass 1024 x 1366 and 1366 x 1024 and expect one row, so the
// tablet's orientation must not change its metrics.
DeviceInfo tablet(double width, double height) {
    return {Idiom::Pad, {width, height}, 2, 0, false};
}

// The name is streamed only when a case fails, to tell the rows apart; the expected metrics are
// compared whole with EXPECT_EQ.
struct TourCase {
    const char* name;
    DeviceInfo device;
    TourMetrics expected;
};

class TourMetricsTable : public ::testing::TestWithParam<TourCase> {};

TEST_P(TourMetricsTable, FollowTheDevice) {
    EXPECT_EQ(tourMetrics(GetParam().device), GetParam().expected) << GetParam().name;
}

// Rows do not follow height in order: 812 gets 80 in its fourth value, while 820, which is taller,
// and 736 both get 150.
INSTANTIATE_TEST_SUITE_P(
    Devices, TourMetricsTable,
    ::testing::Values(TourCase{"large tablet, portrait", tablet(1024, 1366), {55, 35, 300, 230, 100, 40}},
                      TourCase{"large tablet, landscape", tablet(1366, 1024), {55, 35, 300, 230, 100, 40}},
                      TourCase{"tablet", tablet(768, 1024), {36, 26, 220, 150, 100, 40}},
                      TourCase{"phone 667", phone(667), {22, 14, 130, 150, 50, 30}},
                      TourCase{"phone 568", phone(568), {19, 11, 100, 120, 30, 15}},
                      TourCase{"phone 812", phone(812), {26, 18, 130, 80, 50, 30}},
                      TourCase{"phone 844", phone(844), {26, 18, 130, 80, 50, 30}},
                      TourCase{"phone 926", phone(926), {26, 18, 130, 80, 50, 30}},
                      TourCase{"phone 736", phone(736), {26, 18, 130, 150, 50, 30}},
                      TourCase{"phone 820", phone(820), {26, 18, 130, 150, 50, 30}},
                      // Lower than the smallest row: its fonts and hand, the common row's distances.
                      TourCase{"phone 480", phone(480), {19, 11, 100, 150, 50, 30}}));

// Same shape as TourCase, for swipeHintMetrics and its four values.
struct HintCase {
    const char* name;
    DeviceInfo device;
    SwipeHintMetrics expected;
};

class HintMetricsTable : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintMetricsTable, FollowTheDevice) {
    EXPECT_EQ(swipeHintMetrics(GetParam().device), GetParam().expected) << GetParam().name;
}

// The tablet's third value of 70 matches phones 844 and 736, while phone 667 gets 55 and phone 568
// gets 40.
INSTANTIATE_TEST_SUITE_P(Devices, HintMetricsTable,
                         ::testing::Values(HintCase{"large tablet", tablet(1024, 1366), {300, 62, 160, 130}},
                                           HintCase{"tablet", tablet(768, 1024), {220, 38, 70, 100}},
                                           HintCase{"phone 568", phone(568), {100, 23, 40, 100}},
                                           HintCase{"phone 667", phone(667), {130, 28, 55, 100}},
                                           HintCase{"phone 844", phone(844), {130, 28, 70, 100}},
                                           HintCase{"phone 736", phone(736), {130, 28, 70, 100}}));

} // namespace
} // namespace plakio::tips
