/*
 * Turns control state into what the text tab draws: the image names for the alignment and
 * underline button rows, and the colour strip's height and offset chosen from the device idiom and
 * its longer screen side.
 */
#include "text/text_controls.h"

#include <algorithm>

namespace plakio::text {

std::array<std::string, 3> alignmentImagesFor(int alignment) {
    std::array<std::string, 3> images{"text_align_left_inactive.png", "text_align_center_inactive.png",
                                      "text_align_right_inactive.png"};
    if (alignment == kTextAlignLeft)
        images[0] = "text_align_left.png";
    else if (alignment == kTextAlignRight)
        images[2] = "text_align_right.png";
    else
        images[1] = "text_align_center.png";
    return images;
}

std::array<std::string, 3> underlineImagesFor(int underlineStyle) {
    std::array<std::string, 3> images{"text_underline_none_inactive.png", "text_underline_single_inactive.png",
                                      "text_underline_double_inactive.png"};
    // Single and thick both light the middle button, each with its own image, so the row always
    // keeps three entries.
    switch (underlineStyle) {
    case kUnderlineSingle:
        images[1] = "text_underline_single.png";
        break;
    case kUnderlineThick:
        images[1] = "text_underline_thick.png";
        break;
    case kUnderlineDouble:
        images[2] = "text_underline_double.png";
        break;
    default:
        images[0] = "text_underline_none.png";
        break;
    }
    return images;
}

SwatchStripPlacement swatchStripPlacement(const DeviceInfo& device) {
    // Taking the longer side makes orientation irrelevant. A size not listed takes its idiom's
    // final fallback: a phone whose long side is 700 gets {60, 65}, and a pad at 1024 gets {70,
    // 80}.
    const double longSide = std::max(device.screenSize.width, device.screenSize.height);
    if (device.idiom == Idiom::Pad) {
        if (longSide == 1366) return {120, 130};
        if (longSide == 1194) return {60, 90};
        return {70, 80};
    }
    if (longSide == 568) return {40, 45};
    if (longSide == 812 || longSide >= 844) return {60, 85};
    return {60, 65};
}

} // namespace plakio::text
