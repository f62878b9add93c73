/*
 * Maps the device class or the project size to fixed numbers for the editor screen. Each function
 * is a pure lookup on its arguments and shares no state with the others, so callers may ask in any
 * order and as often as layout needs.
 */
#include "editor/editor_metrics.h"

namespace plakio::editor {

// Both sides must pass each bound. A 1200 x 800 project fails the first test because 1200 > 1000,
// then passes the second and gets 2. A 5000 x 10 project passes none of the tests and gets 4.
double resizeBorderWidthForProjectSize(double w, double h) {
    if (w <= 1000 && h <= 1000) return 1;
    if (w <= 3000 && h <= 3000) return 2;
    if (w <= 4000 && h <= 4000) return 3;
    return 4;
}

Color resizeBorderColor() {
    return colorFromHex("#2F2E2C", 1);
}

Color snapGuideColor() {
    return colorFromHex("#FF2D8A", 1);
}

double resizeButtonTopMargin(const DeviceInfo& device) {
    return device.deviceClass() == DeviceClass::TallPhone ? 40 : 10;
}

double dropDownMenuWidth(const DeviceInfo& device) {
    return device.deviceClass() == DeviceClass::LargeTablet ? 195 : 165;
}

std::string barImageName(const DeviceInfo& device) {
    return device.deviceClass() == DeviceClass::LargeTablet ? "tabPRO.png" : "tab.png";
}

double bottomToolbarHeight(const DeviceInfo& device) {
    return device.deviceClass() == DeviceClass::LargeTablet ? 64 : 49;
}

double catalogueBandHeight(const DeviceInfo& device) {
    switch (device.deviceClass()) {
    case DeviceClass::SmallPhone:
        return 200;
    case DeviceClass::Phone:
        return 240;
    case DeviceClass::TallPhone:
        return 260;
    case DeviceClass::Tablet:
        return 300;
    case DeviceClass::LargeTablet:
        return 460;
    }
    // Reached only for a class value that no case names; such a value gets the phone height.
    return 240;
}

double bottomToolbarRaise(const DeviceInfo& device) {
    switch (device.deviceClass()) {
    case DeviceClass::TallPhone:
        return 20;
    case DeviceClass::Tablet:
    case DeviceClass::LargeTablet: {
        // On either tablet class, a screen side of exactly 1194 points raises the toolbar by the
        // whole bottom safe-area inset, and any other size raises it by half. A large tablet then
        // adds 20. With a 20-point inset on a 1194-point side, a tablet gets 20 and a large tablet
        // gets 40.
        const bool wholeInset = device.screenSize.width == 1194 || device.screenSize.height == 1194;
        const double raise = wholeInset ? device.safeAreaBottom : device.safeAreaBottom / 2;
        return device.deviceClass() == DeviceClass::LargeTablet ? raise + 20 : raise;
    }
    case DeviceClass::Phone:
    case DeviceClass::SmallPhone:
        return 0;
    }
    return 0;
}

SaveTimings saveTimings(const DeviceInfo& device) {
    // The pair is {tellDelegateAfter, teardownAfter} by field order. The choice goes by idiom, not
    // device class: a pad tells the delegate after 1 s, and anything else tells it at once.
    if (device.idiom == Idiom::Pad) return {1.0, 3.0};
    return {0.0, 2.0};
}

} // namespace plakio::editor
