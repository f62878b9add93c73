/*
 * Sorts a device into a class by its idiom and its screen size in points, and looks devices up by
 * name in a fixed table.
 */
#include "platform/device.h"

namespace plakio {

DeviceClass DeviceInfo::deviceClass() const {
    const double w = screenSize.width, h = screenSize.height;
    if (idiom == Idiom::Pad) return (w == 1366 || h == 1366) ? DeviceClass::LargeTablet : DeviceClass::Tablet;
    // Phones are told apart by portrait height only: 844 (the "tall-phone" entry) is tall, while
    // 736 ("phone-plus") falls through to Phone; an Unspecified idiom is classed as a phone too.
    if (h == 812 || h >= 844) return DeviceClass::TallPhone;
    if (h == 568) return DeviceClass::SmallPhone;
    return DeviceClass::Phone;
}

std::string_view deviceClassName(DeviceClass c) {
    switch (c) {
    case DeviceClass::Phone: return "phone";
    case DeviceClass::TallPhone: return "tall-phone";
    case DeviceClass::SmallPhone: return "small-phone";
    case DeviceClass::Tablet: return "tablet";
    case DeviceClass::LargeTablet: return "large-tablet";
    }
    // Reached only for a value outside the enumerators.
    return "phone";
}

const std::vector<NamedDevice>& namedDevices() {
    static const std::vector<NamedDevice> devices{
        {"phone", {Idiom::Phone, {375, 667}, 2, 0, false}},
        {"phone-plus", {Idiom::Phone, {414, 736}, 3, 0, false}},
        {"tall-phone", {Idiom::Phone, {390, 844}, 3, 34, false}},
        {"small-phone", {Idiom::Phone, {320, 568}, 2, 0, false}},
        {"tablet", {Idiom::Pad, {768, 1024}, 2, 0, false}},
        {"large-tablet", {Idiom::Pad, {1024, 1366}, 2, 20, false}},
    };
    return devices;
}

std::optional<DeviceInfo> deviceNamed(std::string_view name) {
    for (const auto& d : namedDevices())
        if (d.name == name) return d.info;
    return std::nullopt;
}

} // namespace plakio
