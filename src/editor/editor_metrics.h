#pragma once
// The numbers of the editor screen that depend on the device class or on the project size.
#include "platform/color.h"
#include "platform/device.h"

#include <string>

namespace plakio::editor {

// Width of the resize frame's border for a project of w x h pixels: thicker on larger projects so that it
// stays visible when the canvas is shown scaled down.
double resizeBorderWidthForProjectSize(double w, double h);
// The resize frame's border colour, #2F2E2C.
Color resizeBorderColor();
// The guide lines a dragged layer snaps to: a colour no banner's artwork is likely to hide.
Color snapGuideColor();

// How far below the top edge of their parent the resize frame's buttons sit while shown.
double resizeButtonTopMargin(const DeviceInfo& device);

// Width of the drop-down menu.
double dropDownMenuWidth(const DeviceInfo& device);
// Image of the navigation bar and of the bottom toolbar.
std::string barImageName(const DeviceInfo& device);
// Height of the bottom toolbar.
double bottomToolbarHeight(const DeviceInfo& device);
// Height of the band above the bottom toolbar that holds the catalogue strip and the text controls; the
// working area (touch view) and the canvas end above it. Tall enough for the strip's tallest row.
double catalogueBandHeight(const DeviceInfo& device);
// How far the bottom toolbar is raised, and the touch view shortened, above the bottom edge.
double bottomToolbarRaise(const DeviceInfo& device);

// After a save: when the gallery is told, and how long after that the editor tears itself down. A tablet
// waits so that its slower save has finished drawing before the gallery takes over.
struct SaveTimings {
    double tellDelegateAfter;
    double teardownAfter;
};
SaveTimings saveTimings(const DeviceInfo& device);

// Teardown after Exit, Delete or a save with nothing to save.
inline constexpr double kTeardownAfterLeaving = 2.0;
// Teardown after a quick action closed the editor.
inline constexpr double kTeardownAfterQuickAction = 1.0;

} // namespace plakio::editor
