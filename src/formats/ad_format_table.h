#pragma once
// The social ad formats: the one place that knows them. The gallery's picker and quick actions, the
// catalogue's rows, the desktop file's actions, the wallpapers the artwork generator draws and the
// templates it makes all read this table, so a new format is one entry here plus its artwork (its
// wallpapers, drawn under its prefix, and its templates).
//
// Plain constants without dependencies: the build-time generators read it as well as the core.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace plakio::formats {

// The catalogue's device classes, as its layout orders its columns: large tablet, tablet, phone, small
// phone.
using PerCatalogueDevice = std::array<double, 4>;

struct AdFormat {
    // The gallery's operation that opens a new project of this format from the picker, and the one a
    // quick action runs.
    const char* operation;
    const char* quickAction;
    // The picker's name and what the size is for, shown under it.
    const char* name;
    const char* use;
    int width; // pixels
    int height;
    // Stored in selection codes (a wallpaper thumbnail's tag begins with it) and names the templates'
    // format, so it never changes for a format that shipped.
    int digit;
    // The quick action's type is the application's identifier, a dot and this; the desktop file names
    // its action after it.
    const char* actionName;
    // A quick action for this format opens the camera screen first.
    bool actionOpensCamera;
    // The catalogue's row title, before the size ("Link/Offer/Mobile ad 1200 x 628").
    const char* catalogueRowName;
    // Where the row's thumbnails sit across the strip, with all formats shown and with this one alone;
    // where the strip enters from when it shows this format alone; the strip's offset that shows this
    // row when all are shown (a swipe moves between the rows' offsets by digit).
    PerCatalogueDevice catalogueRowWithAll;
    PerCatalogueDevice catalogueRowAlone;
    PerCatalogueDevice catalogueEntranceAlone;
    PerCatalogueDevice catalogueSwipeStop;
    // The wallpapers' artwork is named with this and the design's link ("wp1200x628_7").
    const char* wallpaperPrefix;
};

// In the picker's order.
inline constexpr auto kAdFormats = std::to_array<AdFormat>({
    {.operation = "createNewCarouselProject",
     .quickAction = "carouselProject3DTouch",
     .name = "Carousel ad",
     .use = "square post",
     .width = 1080,
     .height = 1080,
     .digit = 4,
     .actionName = "Carousel",
     .actionOpensCamera = true,
     .catalogueRowName = "Carousel ad",
     .catalogueRowWithAll = {610, 413, 390, 370},
     .catalogueRowAlone = {93, 113, 90, 70},
     .catalogueEntranceAlone = {0, 50, 50, 50},
     .catalogueSwipeStop = {515, 350, 350, 350},
     .wallpaperPrefix = "wp"},
    {.operation = "createNewImageProject",
     .quickAction = "imageProject3DTouch",
     .name = "Image ad",
     .use = "feed picture",
     .width = 1200,
     .height = 900,
     .digit = 3,
     .actionName = "Image",
     .actionOpensCamera = false,
     .catalogueRowName = "Image ad",
     .catalogueRowWithAll = {325, 268, 245, 250},
     .catalogueRowAlone = {93, 68, 45, 50},
     .catalogueEntranceAlone = {0, 5, 5, 30},
     .catalogueSwipeStop = {230, 205, 205, 230},
     .wallpaperPrefix = "wp1200x900"},
    {.operation = "createNewLinkProject",
     .quickAction = "linkProject3DTouch",
     .name = "Link ad",
     .use = "offer or mobile",
     .width = 1200,
     .height = 628,
     .digit = 2,
     .actionName = "Link",
     .actionOpensCamera = false,
     .catalogueRowName = "Link/Offer/Mobile ad",
     .catalogueRowWithAll = {110, 158, 135, 160},
     .catalogueRowAlone = {93, 58, 35, 60},
     .catalogueEntranceAlone = {0, -5, -5, 39},
     .catalogueSwipeStop = {18, 95, 95, 140},
     .wallpaperPrefix = "wp1200x628"},
    {.operation = "createNewEventProject",
     .quickAction = "eventProject3DTouch",
     .name = "Event ad",
     .use = "event or page like",
     .width = 1200,
     .height = 444,
     .digit = 1,
     .actionName = "Event",
     .actionOpensCamera = false,
     .catalogueRowName = "Event/Like ad",
     .catalogueRowWithAll = {-50, 73, 50, 93},
     .catalogueRowAlone = {93, 73, 50, 93},
     .catalogueEntranceAlone = {0, 10, 10, 73},
     .catalogueSwipeStop = {-142, 10, 10, 73},
     .wallpaperPrefix = "wp1200x444"},
});

// Nothing (a null pointer) for a digit no format has.
constexpr const AdFormat* formatForDigit(int digit) {
    for (const AdFormat& format : kAdFormats)
        if (format.digit == digit) return &format;
    return nullptr;
}

// The formats ordered by digit, which is how the catalogue stacks its rows and the artwork is numbered.
constexpr std::array<const AdFormat*, kAdFormats.size()> formatsByDigit() {
    std::array<const AdFormat*, kAdFormats.size()> out{};
    for (std::size_t i = 0; i < kAdFormats.size(); ++i)
        out[i] = &kAdFormats[i];
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->digit < out[j - 1]->digit; --j)
            std::swap(out[j], out[j - 1]);
    return out;
}

// Selection codes and the catalogue's rows count on it.
constexpr bool digitsRunFromOne() {
    const auto byDigit = formatsByDigit();
    for (std::size_t i = 0; i < byDigit.size(); ++i)
        if (byDigit[i]->digit != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(digitsRunFromOne(), "the formats' digits are 1, 2, 3 ... with none left out or repeated");

// A copied entry left half edited would open one format from two buttons, or one quick action's format
// from another's type.
constexpr bool namesAndSizesAreDistinct() {
    for (std::size_t i = 0; i < kAdFormats.size(); ++i)
        for (std::size_t j = i + 1; j < kAdFormats.size(); ++j) {
            const AdFormat& a = kAdFormats[i];
            const AdFormat& b = kAdFormats[j];
            if (std::string_view(a.operation) == b.operation ||
                std::string_view(a.quickAction) == b.quickAction ||
                std::string_view(a.actionName) == b.actionName ||
                std::string_view(a.wallpaperPrefix) == b.wallpaperPrefix ||
                (a.width == b.width && a.height == b.height))
                return false;
        }
    return true;
}
static_assert(namesAndSizesAreDistinct(), "two formats share a name, an operation, a prefix or a size");

// "1200 x 628", as the screens and the desktop file show a size.
std::string sizeText(const AdFormat& format);

} // namespace plakio::formats
