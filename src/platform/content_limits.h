#pragma once
// What the product supports, in one place. Project folders travel (templates, copies from a phone or a
// colleague, backups), so every number read from one that can reach an allocation or a loop is bounded
// here: sizes beyond these are clamped where a drawing can still show something sensible, and refused
// with a message naming the file and the value where it cannot (a canvas, a layer count).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace plakio::limits {

// --- Canvas -------------------------------------------------------------------------------------------
// A canvas side in pixels, at whatever scale it is rendered: the largest custom project size.
inline constexpr int kMaxCanvasPixels = 4800;

// --- Project folder ---------------------------------------------------------------------------------
// Layers in one project. Far above what a banner uses; a "layers.txt" listing more is refused.
inline constexpr std::size_t kMaxLayers = 1000;
// Decoded pixels of all layer images of one project together (each image is also decoded at most
// kDefaultMaxDecodePixels large): about 1 GiB of bitmaps.
inline constexpr std::int64_t kMaxProjectImagePixels = 256LL * 1024 * 1024;
// File sizes read from a project folder.
inline constexpr std::uintmax_t kMaxLayerListBytes = 64u << 20;
inline constexpr std::uintmax_t kMaxStateFileBytes = 64u << 20;
inline constexpr std::uintmax_t kMaxLayerImageBytes = 256u << 20;
inline constexpr std::uintmax_t kMaxFlatCopyBytes = 256u << 20;
// A photo brought in (picked, dropped) larger than this is not read: the import scales what it gets anyway.
inline constexpr std::uintmax_t kMaxPhotoFileBytes = 64u << 20;
inline constexpr std::uintmax_t kMaxTitleBytes = 1u << 20;

// --- Text labels (lengths in points) -----------------------------------------------------------------
// Longer texts are cut (at a character boundary): laying out megabytes of text costs minutes and
// gigabytes, and even this much, all visible, takes a good part of a second to draw.
inline constexpr std::size_t kMaxLabelTextBytes = 4 * 1024;
// Font face names are looked up by name; real ones are short.
inline constexpr std::size_t kMaxFontNameBytes = 256;
inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 4800;
// The stroke width is a percentage of the font size; negative strokes also fill.
inline constexpr double kMaxStrokeWidth = 100;
// Blur radius of a label's own shadow and of its text shadow. The styling controls stop at 10.
inline constexpr double kMaxShadowRadius = 100;
// Shadow offsets, each way.
inline constexpr double kMaxShadowOffset = 4800;

// `value` within [low, high]; `fallback` when it is not a number at all. Infinities clamp to the ends.
inline double clamped(double value, double low, double high, double fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

// A double that may be far out of range, as a float without undefined behaviour.
inline float toFloat(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 3.4028234663852886e38;
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// A double as an integer of type T, clamped to T's range (nothing of C++'s undefined conversion).
template <typename T> T toInteger(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // The largest double not above T's maximum (a 64-bit maximum rounds up to 2^63 as a double).
    constexpr bool exact = std::numeric_limits<T>::digits <= std::numeric_limits<double>::digits;
    const double high = exact ? static_cast<double>(std::numeric_limits<T>::max())
                              : std::nextafter(static_cast<double>(std::numeric_limits<T>::max()), 0.0);
    return static_cast<T>(std::clamp(std::trunc(value), low, high));
}

// `text` cut to at most `maxBytes` without splitting a UTF-8 sequence.
inline std::string truncatedUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace plakio::limits
