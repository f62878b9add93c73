/*
 * Picks the title bar height and title font size from the device class: both grow on tablets, and
 * the title shrinks on the small phone.
 */
#include "bridges/device_profile.h"

namespace plakio::ui {

int DeviceProfile::titleBarHeight() const {
    switch (info_.deviceClass()) {
    case DeviceClass::LargeTablet: return 64;
    case DeviceClass::Tablet: return 56;
    default: return 50;
    }
}

int DeviceProfile::titlePixelSize() const {
    switch (info_.deviceClass()) {
    case DeviceClass::LargeTablet: return 28;
    case DeviceClass::Tablet: return 23;
    case DeviceClass::SmallPhone: return 18;
    default: return 20;
    }
}

} // namespace plakio::ui
