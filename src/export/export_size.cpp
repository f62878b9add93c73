/*
 * Whole-pixel size rules behind the export and new-project dialogs: fieldValue reads every field's
 * text, lockAspect and capField rewrite fields as they are edited, and the accept functions read
 * the texts again. counterpart's truncated proportion is shared by lockAspect and
 * customExportSize, so a box the lock produced is recognised and kept rather than refitted.
 */
#include "export/export_size.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace plakio::exporting {

PixelSize aspectFit(PixelSize source, PixelSize target) {
    // Any zero side gives a zero size, so no division below can be by zero.
    if (source.width == 0 || source.height == 0 || target.width == 0 || target.height == 0) return {};
    // Compare w0/h0 with W/H without division: w0·H against W·h0 (sides are at most a few thousand).
    const std::uint64_t lhs = source.width * target.height;
    const std::uint64_t rhs = target.width * source.height;
    auto rounded = [](std::uint64_t numerator, std::uint64_t denominator) {
        // Rounds n/d half up in integers, and never gives less than 1.
        return std::max<std::uint64_t>(1, (2 * numerator + denominator) / (2 * denominator));
    };
    // Example: 1200 x 628 into 4000 x 2093 gives lhs 2,511,600 < rhs 2,512,000, so the height
    // binds and the width rounds 2,511,600 / 628 to 3999.
    if (lhs < rhs) return {rounded(target.height * source.width, source.height), target.height};
    return {target.width, rounded(target.width * source.height, source.width)};
}

namespace {

std::uint64_t counterpart(std::uint64_t value, std::uint64_t from, std::uint64_t to) {
    return from == 0 ? 0 : value * to / from;
}

} // namespace

PixelSize customExportSize(PixelSize native, PixelSize box) {
    // Example: with native 1200 x 628 and the box 4000 x 2093, 4000 · 628 / 1200 truncates to
    // 2093, so the box is kept as it is.
    const bool widthLocked = box.height == counterpart(box.width, native.width, native.height);
    const bool heightLocked = box.width == counterpart(box.height, native.height, native.width);
    if (box.width > 0 && box.height > 0 && (widthLocked || heightLocked)) return box;
    return aspectFit(native, box);
}

std::uint64_t fieldValue(const std::string& text) {
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 10 * kLargestSide) return 10 * kLargestSide; // saturate: no wrap-around
    }
    return value;
}

namespace {

bool tooLarge(const std::string& text) {
    return text.size() > 4 || fieldValue(text) >= kLargestSide;
}

} // namespace

FieldTexts lockAspect(const std::string& edited, bool heightEdited, PixelSize native) {
    const std::uint64_t editedNative = heightEdited ? native.height : native.width;
    const std::uint64_t otherNative = heightEdited ? native.width : native.height;
    std::string typed = tooLarge(edited) ? std::to_string(kLargestSide) : edited;
    std::uint64_t other = counterpart(fieldValue(typed), editedNative, otherNative);
    // Example: with native 1200 x 628 and the height edited to "3000", the width 3000 · 1200 / 628
    // = 5732 exceeds 4800, so the width becomes 4800 and the height text becomes 4800 · 628 / 1200
    // = 2512.
    if (other > kLargestSide) {
        other = kLargestSide;
        typed = std::to_string(counterpart(kLargestSide, otherNative, editedNative));
    }
    const std::string otherText = std::to_string(other);
    return heightEdited ? FieldTexts{otherText, typed} : FieldTexts{typed, otherText};
}

std::string capField(const std::string& text) {
    return tooLarge(text) ? std::to_string(kLargestSide) : text;
}

ExportSizeChoice acceptExportSize(const std::string& widthText, const std::string& heightText) {
    // Parsed again here: the fields may hold pasted text that no edit handler has seen.
    const std::uint64_t width = std::min(fieldValue(widthText), kLargestSide);
    const std::uint64_t height = std::min(fieldValue(heightText), kLargestSide);
    // Only the width decides the native size; a zero height with a width falls under the smallest
    // side and is refused.
    if (width == 0) return {};
    if (width < kSmallestSide || height < kSmallestSide) return {std::nullopt, true};
    return {PixelSize{width, height}, false};
}

std::optional<PixelSize> acceptNewProjectSize(const std::string& widthText, const std::string& heightText) {
    auto side = [](const std::string& text) {
        const std::uint64_t v = std::min(fieldValue(text), kLargestSide);
        return v == 0 ? kDefaultProjectSide : v;
    };
    const PixelSize size{side(widthText), side(heightText)};
    if (size.width < kSmallestSide || size.height < kSmallestSide) return std::nullopt;
    return size;
}

Size previewBox(const std::string& widthText, const std::string& heightText, double side) {
    auto value = [](const std::string& text) {
        const std::uint64_t v = std::min(fieldValue(text), kLargestSide);
        return static_cast<double>(v == 0 ? kDefaultProjectSide : v);
    };
    // Empty or zero fields read as 600, so neither side is zero; 1200 x 628 in a square of side
    // 100 gives a ratio of 0.523 and a 100 x 52.3 box.
    const double ratio = value(heightText) / value(widthText);
    if (ratio < 1) return {side, ratio * side};
    return {side / ratio, side};
}

} // namespace plakio::exporting
