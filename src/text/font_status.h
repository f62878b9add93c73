#pragma once
// What the font picker says about a label's font on this machine: its title, and the face it is drawn in
// when its own is missing. The label's stored name never changes for it, so a project saved again keeps it.
#include "platform/font_library.h"

#include <string>
#include <string_view>

namespace plakio::text {

struct FontStatus {
    // The picker's name of an offered font; any other font goes by the name it is stored under.
    std::string title;
    // The face is not installed and `shownAs` stands in for it.
    bool substituted = false;
    std::string shownAs;
    friend bool operator==(const FontStatus&, const FontStatus&) = default;
};

FontStatus fontStatus(const FontLibrary& fonts, std::string_view name);

} // namespace plakio::text
