/*
 * Maps the device kind and the main screen's size to one layout, and each layout to its storyboard
 * name; the default layout has none.
 */
#include "app/screen_layout.h"

namespace plakio {

ScreenLayout chooseScreenLayout(std::optional<Idiom> idiom, Size bounds) {
    switch (idiom.value_or(Idiom::Phone)) {
    case Idiom::Phone:
        // 370 points is the boundary: a 375-wide phone gets LargePhone, a 320-wide one
        // CompactPhone; a missing idiom lands here too.
        return bounds.width > 370 ? ScreenLayout::LargePhone : ScreenLayout::CompactPhone;
    case Idiom::Pad:
        // Either side may be 1366, so portrait and landscape both match; any other tablet size
        // keeps the default.
        return (bounds.height == 1366 || bounds.width == 1366) ? ScreenLayout::LargeTablet
                                                               : ScreenLayout::Default;
    case Idiom::Unspecified:
        return ScreenLayout::Default;
    }
    return ScreenLayout::Default;
}

std::optional<std::string_view> storyboardName(ScreenLayout layout) {
    switch (layout) {
    case ScreenLayout::Default:
        return std::nullopt;
    case ScreenLayout::CompactPhone:
        return "KVKorvel_iPhone45";
    case ScreenLayout::LargePhone:
        return "KVKorvel_iPhone6+";
    case ScreenLayout::LargeTablet:
        return "KVKorvel_iPadPRO";
    }
    return std::nullopt;
}

} // namespace plakio
