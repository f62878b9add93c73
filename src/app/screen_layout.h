#pragma once
// Which of the three screen layouts (storyboards) fits the device, chosen once at launch.
#include "platform/device.h"
#include "platform/geometry.h"

#include <optional>
#include <string_view>

namespace plakio {

enum class ScreenLayout {
    Default,      // no layout is loaded at launch: the window keeps its main interface
    CompactPhone, // "KVKorvel_iPhone45"
    LargePhone,   // "KVKorvel_iPhone6+"
    LargeTablet,  // "KVKorvel_iPadPRO"
};

// `idiom` is nothing when the device cannot tell its kind; such a device is treated as a phone.
// `bounds` is the main screen's size in points.
ScreenLayout chooseScreenLayout(std::optional<Idiom> idiom, Size bounds);
// The storyboard name of a layout; nothing for the default.
std::optional<std::string_view> storyboardName(ScreenLayout layout);

} // namespace plakio
