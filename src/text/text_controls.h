#pragma once
// What the text tab's controls show: which controls are out, their values and images, and the colours
// of the segment buttons and the backdrop. The text tool owns one and hands out copies; the screens only
// draw what it says.
#include "platform/color.h"
#include "platform/device.h"
#include "platform/text_types.h"

#include <algorithm>
#include <array>
#include <string>

namespace plakio::text {

// What the colour strip, the stepper and the size slider act on.
enum class TextSegment { None, Text, Shadow, Stroke };

inline constexpr double kStepperMinimum = 0;
inline constexpr double kStepperMaximum = 100;
inline constexpr double kStepperStep = 5;
inline constexpr double kSizeSliderMaximum = 10;
inline constexpr double kSizeSliderMinimum = 0;
inline constexpr double kOffsetSliderRange = 20;
// The label's wrapping width, in percent of the canvas's width, as its stepper changes it.
inline constexpr double kWidthStep = 10;
inline constexpr double kWidthMinimum = 10;
inline constexpr double kWidthMaximum = 100;
inline constexpr const char* kShadowSizeTitle = "Shadow Size";
inline constexpr const char* kStrokeSizeTitle = "Stroke Size";

struct TextControls {
    // The add button (the text tab's own control) and the style controls.
    bool addButtonShown = false;
    bool controlsShown = false;
    TextSegment segment = TextSegment::None;
    // Segment buttons in the order text, shadow, stroke.
    std::array<Color, 3> segmentButtonColors{Color::darkGrey(), Color::darkGrey(), Color::darkGrey()};
    Color backdropColor = Color::rgb(1, 1, 1);

    // The swatch shown selected, -1 for none.
    int selectedSwatch = 0;
    double stepperValue = 100;

    // The current label's width as it shows on the canvas, in percent of the canvas's width (the text
    // segment only).
    bool widthShown = false;
    double widthPercent = 0;

    bool fontPickerShown = false;
    std::string fontName = "Helvetica";

    bool alignmentShown = false;
    // Left, centre, right.
    std::array<std::string, 3> alignmentImages;

    bool sizeSliderShown = false;
    std::string sizeSliderTitle;
    double sizeSliderValue = 0;
    bool sizeSliderHalfWidth = false;

    bool offsetSlidersShown = false;
    double offsetWidth = 0;
    double offsetHeight = 0;

    bool underlineShown = false;
    // None, single (or thick), double.
    std::array<std::string, 3> underlineImages;
};

// The three images of the alignment buttons for an alignment code (anything unknown reads as centre).
std::array<std::string, 3> alignmentImagesFor(int alignment);
// The three images of the underline buttons for an underline code (anything unknown reads as none).
std::array<std::string, 3> underlineImagesFor(int underlineStyle);

// The colour strip's band on the editor screen, by device.
struct SwatchStripPlacement {
    double height;
    // How far above the bottom toolbar's top the strip's top is.
    double offset;
    // The room between the strip's bottom and the toolbar.
    double roomBelow() const { return std::max(0.0, offset - height); }
};
SwatchStripPlacement swatchStripPlacement(const DeviceInfo& device);

} // namespace plakio::text
