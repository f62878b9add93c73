#pragma once
// The catalogue strip's numbers per device class: thumbnail box, column pitch and start, where each row's
// boxes sit across the strip, the strip's length, the side panel's size, the entrance animation and the
// stops a swipe moves between. The strip scrolls sideways: "along" is the scrolling direction, "across"
// is the direction in which the format rows are stacked.
#include "formats/ad_format_table.h"
#include "platform/device.h"
#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <optional>

namespace plakio::content {

// The catalogue's own device classes: tall phones count as phones.
enum class CatalogueDevice { LargeTablet, Tablet, Phone, SmallPhone };
CatalogueDevice catalogueDeviceFor(const DeviceInfo& device);

// What the strip shows: brand designs, each wallpaper number in every format of the formats' table, or in
// the project's format only.
enum class CatalogueMode { BrandDesigns, AllFormats, SingleFormat };

struct StripMetrics {
    // Thumbnails sit in square boxes of this side.
    double boxSide;
    // Distance between the starts of two columns.
    double pitch;
    double startWallpapers;
    double startBrandDesigns;
};
StripMetrics stripMetrics(CatalogueDevice device);
// Along-position of column n (from 0).
double columnPosition(const StripMetrics& metrics, bool brandDesigns, std::size_t column);

// Across-position of a box; `digit` is the format of its row (ignored for brand designs).
double crossPosition(CatalogueDevice device, CatalogueMode mode, int digit);

// The strip's length for n items: floor(n / 2.2) times a length per device (phones by screen height).
double stripLength(const DeviceInfo& device, bool brandDesigns, std::size_t items);

// The wallpaper tab's side panel of three buttons.
Size sidePanelSize(CatalogueDevice device);
// Height of the catalogue's navigation bar (taller on a large tablet), and the bar the wallpaper strip
// lies below.
double navigationBarHeight(CatalogueDevice device);

// Where the wallpaper strip starts across: on the row of the project's format, or on the square row in
// four-format mode.
double entranceCrossOffset(CatalogueDevice device, CatalogueMode mode, int digit);

struct EntranceStep {
    double duration;
    double alongOffset;
};
// The strip flies in from one side past its resting place and settles: three animations in sequence.
std::array<EntranceStep, 3> entranceSteps(bool brandDesigns);

enum class StripSwipe { Down, Up };

// A drag across the rows of this many points (a finger, or the mouse) is a swipe to the next format's
// row: down when it went down.
inline constexpr double kRowSwipeDistance = 24;
std::optional<StripSwipe> rowSwipeForDrag(double dy);

struct SwipeStops {
    // The cross offset that shows each format's row, by digit from 1 up.
    std::array<double, formats::kAdFormats.size()> byDigit;
    // Past the square row; an upward swipe from here goes back to it.
    double extra;
};
SwipeStops swipeStops(CatalogueDevice device);

struct SwipeMove {
    double toOffset;
    // The row arrived at.
    int digit;
};
// Down moves to the row of the next digit (1 to 2, 2 to 3, 3 to 4); up to the one before, and from the
// extra stop to the last. An offset that is not exactly a stop, or a move past the ends, gives nothing.
std::optional<SwipeMove> swipeTarget(CatalogueDevice device, double crossOffset, StripSwipe swipe);

// The title alternation: a cross-fade of 2.0 s every 5.1 s, paused for 10 s after a swipe.
inline constexpr double kTitleFadeDuration = 2.0;
inline constexpr double kTitleSwitchInterval = 5.1;
inline constexpr double kTitlePauseAfterSwipe = 10.0;
inline constexpr const char* kTitleFadeToSizeKey = "fadeText";
inline constexpr const char* kTitleFadeToTabTitleKey = "fadeTextU";

// A swipe's move between rows.
inline constexpr double kSwipeAnimationDuration = 0.3;

} // namespace plakio::content
