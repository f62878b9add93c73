/*
 * Picks the tips' sizes from the device's idiom and screen size, with a fixed row of numbers for
 * each class.
 */
#include "tips/tip_metrics.h"

namespace plakio::tips {

namespace {

bool isLargeTablet(const DeviceInfo& d) {
    // Either side is checked, so the large tablet matches in both orientations.
    return d.screenSize.width == 1366 || d.screenSize.height == 1366;
}

} // namespace

TourMetrics tourMetrics(const DeviceInfo& device) {
    if (device.idiom == Idiom::Pad)
        return isLargeTablet(device) ? TourMetrics{55, 35, 300, 230, 100, 40}
                                     : TourMetrics{36, 26, 220, 150, 100, 40};
    const double h = device.screenSize.height;
    if (h == 667) return {22, 14, 130, 150, 50, 30};
    if (h == 568) return {19, 11, 100, 120, 30, 15};
    // On these taller phones the hand stops 80 points above the centre instead of 150.
    if (h == 812 || h >= 844) return {26, 18, 130, 80, 50, 30};
    if (h < 568) return {19, 11, 100, 150, 50, 30};
    // Any other height, such as 736 or one between 812 and 844, takes this row.
    return {26, 18, 130, 150, 50, 30};
}

SwipeHintMetrics swipeHintMetrics(const DeviceInfo& device) {
    if (device.idiom == Idiom::Pad)
        return isLargeTablet(device) ? SwipeHintMetrics{300, 62, 160, 130}
                                     : SwipeHintMetrics{220, 38, 70, 100};
    const double h = device.screenSize.height;
    if (h == 568) return {100, 23, 40, 100};
    if (h == 667) return {130, 28, 55, 100};
    // Only the large tablet swipes further than 100 points.
    return {130, 28, 70, 100};
}

} // namespace plakio::tips
