#pragma once
// The ad formats as the catalogue shows them (read from formats/ad_format_table.h) and the catalogue's
// items: how each wallpaper and brand design is named, where its full-size artwork and its preview live
// among the resources, and the selection code a thumbnail carries as its tag.
#include "formats/ad_format_table.h"
#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plakio::content {

// The catalogue's two tabs, as the editor names them when it opens one.
inline constexpr const char* kWallpaperTab = "brandWallpaper";
inline constexpr const char* kBrandDesignTab = "brandDesign";

inline constexpr const char* kWallpaperTabTitle = "Ad Templates";
inline constexpr const char* kBrandDesignTabTitle = "Choose Icon";
// The size title before a format is known: four-format mode starts on the square row.
std::string defaultSizeTitle();

// Items are numbered from 1 up to the number "in view" minus one.
inline constexpr int kWallpaperItemsInView = 71;
inline constexpr int kBrandDesignItemsInView = 273;

inline constexpr const char* kPreviewPrefix = "prew-";
inline constexpr const char* kWallpaperType = "jpg";
inline constexpr const char* kBrandDesignType = "png";
inline constexpr const char* kPreviewType = "jpg";

// The side panel's icons, looked up by full name.
inline constexpr const char* kColorPickerIcon = "brandWallpaper_colorPicker.png";
inline constexpr const char* kClearColorIcon = "brandWallpaper_clearColor.png";
inline constexpr const char* kImportIcon = "brandWallpaper_import.png";

struct AdFormat {
    // Also the leading digit of a wallpaper thumbnail's selection code.
    int digit;
    Size canvasPixels;
    std::string resourcePrefix;
    std::string rowLabelLargeTablet;
    std::string rowLabel;
    std::string sizeTitleLargeTablet;
    std::string sizeTitle;
};

// By digit, from 1 up.
const std::array<AdFormat, formats::kAdFormats.size()>& adFormats();
// Nothing for a digit no format has.
const AdFormat* adFormatForDigit(int digit);
// The format whose canvas is exactly this many pixels, if any.
const AdFormat* adFormatForProjectSize(Size projectPixels);
// The size title of a project in none of the formats: "200 x 4800".
std::string customSizeTitle(Size projectPixels);

// A catalogue entry. `title` is never shown.
struct Item {
    std::string title;
    // The name stem: "_7" for wallpaper 7, "brandDesign12" for brand design 12.
    std::string link;
    // The file name: "_7.jpg", "brandDesign12.png".
    std::string image;
};

bool isWallpaperTab(const std::string& tabName);
// The tab's items in order (wallpapers 1 to 70, brand designs 1 to 272); none for another tab name.
std::vector<Item> catalogueItems(const std::string& tabName);

// The full-size artwork's base name: the format's prefix and the item's link for a wallpaper
// ("wp1200x628_7"), the link alone for a brand design ("brandDesign12").
std::string wallpaperResourceName(const AdFormat& format, const Item& item);
// The preview's base name, formed from the item's file name: "prew-wp_7", "prew-brandDesign12".
// `format` is used for wallpapers only.
std::string previewName(const std::string& tabName, const Item& item, const AdFormat* format);

// The tag of a thumbnail: the format digit (1 for every brand design) followed by the zero-based item
// index, read as one decimal number. Wallpaper 7 in format 2 is 26; brand design 12 is 111.
long selectionCode(int digit, std::size_t index);

struct Selection {
    // The first digit of the code.
    int digit;
    std::size_t index;
};
// Reads a selection code back: nothing for a code of fewer than two digits or a negative one.
std::optional<Selection> parseSelectionCode(long code);

// The value stored for a chosen thumbnail under "BRUSH_PATTERN_IMAGE_NAME": for a wallpaper the prefix
// of the code's format and the item's link ("wp1200x444_10"), for a brand design the link
// ("brandDesign272"). Nothing when the code names no item or no format.
std::optional<std::string> choiceValue(const std::string& tabName, const std::vector<Item>& items, long code);

} // namespace plakio::content
