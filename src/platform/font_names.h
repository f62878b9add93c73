#pragma once
// What a face's name says about the face. Labels carry PostScript-style names ("Futura-CondensedExtraBold",
// "Palatino-Roman", "BodoniSvtyTwoITCTT-BookIta"); when the face is not installed, a close one stands in,
// and these traits choose it: the kind of letters, the weight and the slant.
#include <string_view>

namespace plakio {

enum class FontGenre { Sans, Serif, Mono, Script };

struct FontNameTraits {
    FontGenre genre = FontGenre::Sans;
    // On the usual 100 (thin) to 900 (black) scale; 400 is regular, 700 bold.
    int weight = 400;
    bool italic = false;
    friend bool operator==(const FontNameTraits&, const FontNameTraits&) = default;
};

// "Family-Style" splits at the last dash; a name without one is all family and no style, except that the
// words after the first of a spaced name ("Arial Black") describe its style.
struct FontNameParts {
    std::string_view family;
    std::string_view style;
};
FontNameParts splitFontName(std::string_view name);

// Weight and slant from the style part, the genre from the family part ("sans" wins over serif words:
// "PTSans" is a sans face although "PT Serif" is its sister). Unknown names are regular upright sans.
FontNameTraits fontNameTraits(std::string_view name);

} // namespace plakio
