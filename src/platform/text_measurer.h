#pragma once
// How much room a text takes when laid out as a label lays it out: wrapped at a width, in the font's
// points. The editor sizes a label to its text while it is typed.
#include "platform/geometry.h"
#include "platform/text_types.h"

#include <string_view>

namespace plakio {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of the longest line and the height of all lines of `text` wrapped at `width`.
    virtual Size measure(std::string_view text, const Font& font, double width) const = 0;
};

} // namespace plakio
