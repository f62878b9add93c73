#pragma once
// The fonts the font picker offers. A label stores the name exactly as the platform names the face
// ("Helvetica-Bold"); what the name shows as on this machine is the platform's business (FontLibrary).
#include "platform/font_names.h"

#include <string>
#include <string_view>
#include <vector>

namespace plakio::text {

struct OfferedFont {
    // Stored in the project as it stands.
    std::string name;
    // What the picker reads.
    std::string displayName;
    // The kind of letters, for grouping; a machine without the face shows one of the same kind.
    FontGenre genre = FontGenre::Sans;
};

// In the picker's order; the first is the default face of a new label.
const std::vector<OfferedFont>& offeredFonts();

// The offered font of that name, or none: a project may carry any name.
const OfferedFont* findOfferedFont(std::string_view name);

} // namespace plakio::text
