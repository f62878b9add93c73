#pragma once
// Pixel sizes of exports and new projects: the aspect fit of a custom export, the two size dialogs'
// field rules, and the preview box of the new-project dialog. Everything is whole pixels and integer
// arithmetic, so what a field shows is exactly what is exported.
#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace plakio::exporting {

// The gallery's size alerts ("Exporting Error", "Creating Project Error") play this sound of the resources;
// the editor's plays none.
inline constexpr const char* kSizeErrorSound = "right_answer.wav";

inline constexpr std::uint64_t kLargestSide = 4800;
inline constexpr std::uint64_t kSmallestSide = 200;
inline constexpr std::uint64_t kDefaultProjectSide = 600;

struct PixelSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The largest size of the source's proportions inside the target box; the binding side takes the
// target value exactly, the other is rounded to the nearest pixel (at least 1).
PixelSize aspectFit(PixelSize source, PixelSize target);

// The size a custom export comes out at. A box the aspect lock made (one side as typed, the other
// following it as the dialog shows it) is kept exactly: the fit alone would find the truncated side
// binding and take a pixel off the typed one (4000 x 2093 of 1200 x 628 fits as 3999 x 2093). Any other
// box (a size given on the command line, text pasted past the lock) gets the aspect fit.
PixelSize customExportSize(PixelSize native, PixelSize box);

// A field's value: the decimal digits at the start of its text, 0 when there are none. Longer numbers
// than any side can have read as more than the largest side, never as a wrapped-around small one.
std::uint64_t fieldValue(const std::string& text);

// The export dialog's aspect lock, run on every edit of one field: the texts both fields show next.
// `edited` is the text the user typed into the width (or, with `heightEdited`, the height) field;
// `native` is the project's pixel size. The counterpart is w·H/W truncated, computed in integers.
struct FieldTexts {
    std::string width;
    std::string height;
    friend bool operator==(const FieldTexts&, const FieldTexts&) = default;
};
FieldTexts lockAspect(const std::string& edited, bool heightEdited, PixelSize native);

// The new-project dialog caps the edited field only; the other keeps its text.
std::string capField(const std::string& text);

// What "Export in this Size" accepts, from the fields' texts as they are (pasted or composed text
// included): nothing means the native size (an empty or zero width), an error text means refused.
struct ExportSizeChoice {
    std::optional<PixelSize> custom;
    bool refused = false;
};
ExportSizeChoice acceptExportSize(const std::string& widthText, const std::string& heightText);

// What "Create in this Size" makes of the fields: empty or zero sides become 600; nothing when a side
// is below the smallest.
std::optional<PixelSize> acceptNewProjectSize(const std::string& widthText, const std::string& heightText);

// The proportion preview of the new-project dialog inside a square of side `side` points.
Size previewBox(const std::string& widthText, const std::string& heightText, double side);

} // namespace plakio::exporting
