/*
 * Turns the device class in force into the values QML reads: its name, the title bar height and
 * title font size, and the fixed minimum window size. followWindow is the only method that changes
 * the profile. It replaces info_ and emits changed only when the window now fits a differently
 * named device, so a resize that stays within one device's range emits nothing.
 */
#include "window/device_profile.h"

#include "app/window_class.h"

namespace plakio::ui {

QString DeviceProfile::deviceClass() const {
    const auto n = deviceClassName(info_.deviceClass());
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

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

int DeviceProfile::minimumWindowWidth() const {
    return static_cast<int>(kMinimumWindowSize.width);
}

int DeviceProfile::minimumWindowHeight() const {
    return static_cast<int>(kMinimumWindowSize.height);
}

void DeviceProfile::followWindow(QSizeF size) {
    // A forced profile never follows the window. The negated comparisons reject zero, negative and
    // NaN sizes alike.
    if (forced_ || !(size.width() > 0) || !(size.height() > 0)) return;
    const NamedDevice& fits = namedDeviceForWindow({size.width(), size.height()});
    const QString name = QString::fromStdString(fits.name);
    // Comparing names rather than DeviceInfo means info_ is rebuilt only when another device fits.
    // deviceForWindow is handed the old info_ to build from.
    if (name == name_) return;
    name_ = name;
    info_ = deviceForWindow({size.width(), size.height()}, info_);
    emit changed();
}

} // namespace plakio::ui
