#pragma once
// The fonts the font picker offers. A label stores the name exactly as the platform names the face
// ("Helvetica-Bold"); what the name shows as on this machine is the renderer's business.
#include <string>
#include <vector>

namespace plakio::text {

struct OfferedFont {
    // Stored in the project as it stands.
    std::string name;
    // What the picker reads.
    std::string displayName;
};

// In the picker's order; the first is the default face of a new label.
const std::vector<OfferedFont>& offeredFonts();

} // namespace plakio::text
