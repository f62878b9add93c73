#pragma once
// Measures text the way the renderer lays a label out (wrapped at words, or anywhere inside a word too
// long for the line; design metrics on a 72 dpi device), so that a label sized by it fits what is drawn.
#include "platform/text_measurer.h"

namespace plakio::qt {

class QtTextMeasurer final : public TextMeasurer {
public:
    Size measure(std::string_view text, const Font& font, double width) const override;
};

} // namespace plakio::qt
