/*
 * Turns typed or listed text into pixel sizes and sizes into text. otherFormats lists the
 * catalogue's formats except the source's, and parseSizeList reads a command's comma-separated
 * WIDTHxHEIGHT list or "all". acceptCustomSize checks the dialog's two fields by the same side
 * rule. relaidTitle names a copy after its design and its size, first taking off a size suffix an
 * earlier copy added.
 */
#include "relayout/target_sizes.h"

#include "formats/ad_format_table.h"

#include <algorithm>

namespace plakio::relayout {

namespace {

// Decimal digits only, no sign, no exponent, no leading "+": what a person types for a side.
std::optional<std::uint64_t> side(std::string_view text) {
    // At most four digits, so the value cannot overflow; "0200" reads as 200, while "04800" is
    // refused by length.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value < exporting::kSmallestSide || value > exporting::kLargestSide) return std::nullopt;
    return value;
}

std::optional<PixelSize> oneSize(std::string_view text) {
    // Splits at the first lowercase "x". "1200x628" gives 1200 and 628, while "1200X628" and
    // "1200x628x1" are refused.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return PixelSize{*w, *h};
}

} // namespace

std::vector<PixelSize> otherFormats(PixelSize source) {
    std::vector<PixelSize> out;
    for (const formats::AdFormat& format : formats::kAdFormats) {
        const PixelSize size{static_cast<std::uint64_t>(format.width),
                             static_cast<std::uint64_t>(format.height)};
        // Only the exact source size is left out; a format with the same proportions at another
        // size stays.
        if (size != source) out.push_back(size);
    }
    return out;
}

std::optional<std::vector<PixelSize>> parseSizeList(std::string_view text, PixelSize source,
                                                    std::string* why) {
    // Only the exact word "all". Otherwise, an empty text or an empty item left by a trailing or
    // doubled comma is refused.
    if (text == "all") return otherFormats(source);
    std::vector<PixelSize> out;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto size = oneSize(item);
        if (!size) {
            if (why)
                *why = "\"" + std::string(item) +
                       "\" is not a size: give WIDTHxHEIGHT with each side from 200 to 4800 pixels, or all";
            return std::nullopt;
        }
        // A repeated size is kept once, at its first place.
        if (std::find(out.begin(), out.end(), *size) == out.end()) out.push_back(*size);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<PixelSize> acceptCustomSize(const std::string& widthText, const std::string& heightText) {
    // No spaces are trimmed: " 1200" is refused because a space is not a digit.
    const auto w = side(widthText), h = side(heightText);
    if (!w || !h) return std::nullopt;
    return PixelSize{*w, *h};
}

std::string sizeText(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string sizeSuffix(PixelSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

namespace {

constexpr std::string_view kSeparator = " \xC2\xB7 ";

// A copy of a copy is named after the design, not after the copy it was made from.
std::string_view withoutSizeSuffix(std::string_view title) {
    const auto at = title.rfind(kSeparator);
    if (at == std::string_view::npos) return title;
    const std::string_view tail = title.substr(at + kSeparator.size());
    const auto x = tail.find(" x ");
    if (x == std::string_view::npos) return title;
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(tail.substr(0, x)) && digits(tail.substr(x + 3)) ? title.substr(0, at) : title;
}

} // namespace

std::string relaidTitle(const std::optional<std::string>& title, PixelSize size) {
    const std::string_view design = title ? withoutSizeSuffix(*title) : std::string_view();
    // With no title, or a title that was only a separator and a size, the copy is named by its
    // size alone.
    if (design.empty()) return sizeText(size);
    return std::string(design) + std::string(kSeparator) + sizeText(size);
}

} // namespace plakio::relayout
