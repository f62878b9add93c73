#pragma once
// What the logic knows of the device: its idiom, screen in points, scale and class.
#include "platform/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio {

enum class Idiom { Phone, Pad, Unspecified };
enum class DeviceClass { Phone, TallPhone, SmallPhone, Tablet, LargeTablet };

struct DeviceInfo {
    Idiom idiom = Idiom::Phone;
    Size screenSize{375, 667}; // portrait, points
    double scale = 2;          // pixels per point
    double safeAreaBottom = 0;
    bool hasCamera = false;

    DeviceClass deviceClass() const;
};

std::string_view deviceClassName(DeviceClass c);

// A named device for `--device NAME`: the window is sized like it.
struct NamedDevice {
    std::string name;
    DeviceInfo info;
};

const std::vector<NamedDevice>& namedDevices();
std::optional<DeviceInfo> deviceNamed(std::string_view name);

} // namespace plakio
