#pragma once
// Text attributes that labels carry and that project files store.
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/shadow.h"

#include <optional>
#include <string>

namespace plakio {

struct Font {
    std::string name = "Helvetica";
    double pointSize = 17;
    friend bool operator==(const Font&, const Font&) = default;
};

enum TextAlignmentCode : int { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
enum UnderlineStyleCode : int { kUnderlineNone = 0, kUnderlineSingle = 1, kUnderlineThick = 2, kUnderlineDouble = 9 };

} // namespace plakio
