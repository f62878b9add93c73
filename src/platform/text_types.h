#pragma once
// Text attributes that labels carry and that project files store.
#include "platform/color.h"
#include "platform/geometry.h"

#include <optional>
#include <string>

namespace plakio {

struct Font {
    std::string name = "Helvetica";
    double pointSize = 17;
    friend bool operator==(const Font&, const Font&) = default;
};

// The shadow attribute of a text run (not the layer shadow of a view).
struct TextShadow {
    Size offset;
    double blurRadius = 0;
    std::optional<Color> color;
    friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

enum TextAlignmentCode : int { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
enum UnderlineStyleCode : int { kUnderlineNone = 0, kUnderlineSingle = 1, kUnderlineThick = 2, kUnderlineDouble = 9 };

} // namespace plakio
