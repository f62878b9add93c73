/*
 * Builds the catalogue's view of the ad formats once from the formats table, ordered by digit, and
 * answers lookups by digit or by exact canvas pixel size against it. The two tabs' items are
 * generated by number, and their artwork and preview names are formed from each item's link or
 * file name. A thumbnail's selection code joins the format digit and the item index as decimal
 * text. parseSelectionCode splits a code back into those two parts, and choiceValue resolves it
 * against an item list into the value that is stored.
 */
#include "content/ad_formats.h"

#include <charconv>
#include <cmath>

namespace plakio::content {

namespace {

// What the size titles say before the size, in every format.
constexpr const char* kSizeTitleName = "Image Add";

} // namespace

const std::array<AdFormat, formats::kAdFormats.size()>& adFormats() {
    // Built on the first call and kept for the program's life; a function-local static is
    // initialised only once, even when threads race. Row i is the i-th format in formatsByDigit
    // order, so the first row has the lowest digit.
    static const auto table = [] {
        std::array<AdFormat, formats::kAdFormats.size()> shown{};
        const auto byDigit = formats::formatsByDigit();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const formats::AdFormat& f = *byDigit[i];
            const std::string size = formats::sizeText(f);
            const std::string row = f.catalogueRowName;
            // The large-tablet labels keep the name and the size on one line, joined by a space;
            // the other labels break before the size with " \n".
            shown[i] = {f.digit,
                        {static_cast<double>(f.width), static_cast<double>(f.height)},
                        f.wallpaperPrefix,
                        row + " " + size,
                        row + " \n" + size,
                        std::string(kSizeTitleName) + " " + size,
                        std::string(kSizeTitleName) + " \n" + size};
        }
        return shown;
    }();
    return table;
}

std::string defaultSizeTitle() {
    // Picks the first square format in table order; if no format is square, it falls back to the
    // first format's size text.
    for (const formats::AdFormat& f : formats::kAdFormats)
        if (f.width == f.height) return formats::sizeText(f);
    return formats::sizeText(formats::kAdFormats.front());
}

const AdFormat* adFormatForDigit(int digit) {
    for (const auto& format : adFormats())
        if (format.digit == digit) return &format;
    return nullptr;
}

const AdFormat* adFormatForProjectSize(Size projectPixels) {
    // Sizes are compared for exact equality, so a project even one pixel off every format gets no
    // format here and is titled with customSizeTitle.
    for (const auto& format : adFormats())
        if (format.canvasPixels == projectPixels) return &format;
    return nullptr;
}

std::string customSizeTitle(Size projectPixels) {
    // Each side is rounded to the nearest whole pixel, so 199.6 x 4800 is titled "200 x 4800".
    auto side = [](double pixels) { return std::to_string(static_cast<long long>(std::llround(pixels))); };
    return side(projectPixels.width) + " x " + side(projectPixels.height);
}

bool isWallpaperTab(const std::string& tabName) {
    return tabName == kWallpaperTab;
}

std::vector<Item> catalogueItems(const std::string& tabName) {
    std::vector<Item> items;
    if (isWallpaperTab(tabName)) {
        items.reserve(kWallpaperItemsInView - 1);
        // n runs from 1 to kWallpaperItemsInView - 1, giving wallpapers "_1" to "_70".
        for (int n = 1; n < kWallpaperItemsInView; ++n) {
            const std::string link = "_" + std::to_string(n);
            items.push_back({{}, link, link + "." + kWallpaperType});
        }
    } else if (tabName == kBrandDesignTab) {
        items.reserve(kBrandDesignItemsInView - 1);
        for (int n = 1; n < kBrandDesignItemsInView; ++n) {
            const std::string link = tabName + std::to_string(n);
            items.push_back({{}, link, link + "." + kBrandDesignType});
        }
    }
    return items;
}

std::string wallpaperResourceName(const AdFormat& format, const Item& item) {
    return format.resourcePrefix + item.link;
}

namespace {

std::string withoutText(std::string text, const std::string& remove) {
    // Only the first occurrence is removed; text that lacks it comes back unchanged.
    if (const auto at = text.find(remove); at != std::string::npos) text.erase(at, remove.size());
    return text;
}

} // namespace

std::string previewName(const std::string& tabName, const Item& item, const AdFormat* format) {
    std::string base;
    if (isWallpaperTab(tabName))
        base = withoutText((format ? format->resourcePrefix : "") + item.image,
                           std::string(".") + kWallpaperType);
    else
        base = withoutText(item.image, std::string(".") + kBrandDesignType);
    return kPreviewPrefix + base;
}

long selectionCode(int digit, std::size_t index) {
    // For digit 2 and index 6 the text is "26", read back as 26.
    const std::string text = std::to_string(digit) + std::to_string(index);
    long code = 0;
    // If the text cannot be read as a long, from_chars leaves code untouched, so the result is 0.
    std::from_chars(text.data(), text.data() + text.size(), code);
    return code;
}

std::optional<Selection> parseSelectionCode(long code) {
    // Every negative code is also below 10, so it is rejected here together with the single-digit
    // ones.
    if (code < 10) return std::nullopt;
    const std::string text = std::to_string(code);
    std::size_t index = 0;
    // Everything after the first character has to parse as the index: 26 gives digit 2 and index
    // 6, and 106 gives digit 1 and index 6.
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), index);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return Selection{text[0] - '0', index};
}

std::optional<std::string> choiceValue(const std::string& tabName, const std::vector<Item>& items,
                                       long code) {
    const auto selection = parseSelectionCode(code);
    if (!selection || selection->index >= items.size()) return std::nullopt;
    const Item& item = items[selection->index];
    // A brand design's value is its link alone, whatever digit the code carries.
    if (!isWallpaperTab(tabName)) return item.link;
    const AdFormat* format = adFormatForDigit(selection->digit);
    if (!format) return std::nullopt;
    return wallpaperResourceName(*format, item);
}

} // namespace plakio::content
