#include "text/font_catalogue.h"

#include <algorithm>

namespace plakio::text {

const std::vector<OfferedFont>& offeredFonts() {
    // Free faces the set-up installs from the distribution. The classic names are those of the 35
    // PostScript faces, drawn by URW's copies with the same metrics, so text wraps where it wrapped on the
    // platform; the display faces carry the PostScript names their makers gave them.
    using G = FontGenre;
    static const std::vector<OfferedFont> fonts{
        {"Helvetica", "Helvetica", G::Sans},
        {"Helvetica-Bold", "Helvetica Bold", G::Sans},
        {"ArialMT", "Arial", G::Sans},
        {"AvantGarde-Book", "Avant Garde", G::Sans},
        {"AvantGarde-Demi", "Avant Garde Demi", G::Sans},
        {"Roboto-Regular", "Roboto", G::Sans},
        {"Roboto-Black", "Roboto Black", G::Sans},
        {"RobotoCondensed-Bold", "Roboto Condensed Bold", G::Sans},
        {"OpenSans-Regular", "Open Sans", G::Sans},
        {"Lato-Black", "Lato Black", G::Sans},
        {"LeagueSpartan-Bold", "League Spartan", G::Sans},
        {"BebasNeue-Regular", "Bebas Neue", G::Sans},
        {"Comfortaa-Bold", "Comfortaa", G::Sans},
        {"Times-Roman", "Times", G::Serif},
        {"Times-Bold", "Times Bold", G::Serif},
        {"Palatino-Roman", "Palatino", G::Serif},
        {"NewCenturySchlbk-Roman", "New Century Schoolbook", G::Serif},
        {"Bookman-Demi", "Bookman Demi", G::Serif},
        {"RobotoSlab-Bold", "Roboto Slab Bold", G::Serif},
        {"Courier", "Courier", G::Mono},
        {"Lobster-Regular", "Lobster", G::Script},
        {"DancingScript-Bold", "Dancing Script", G::Script},
        {"KaushanScript-Regular", "Kaushan Script", G::Script},
        {"ZapfChancery-MediumItalic", "Zapf Chancery", G::Script},
    };
    return fonts;
}

const OfferedFont* findOfferedFont(std::string_view name) {
    const auto& fonts = offeredFonts();
    const auto it =
        std::find_if(fonts.begin(), fonts.end(), [&](const OfferedFont& f) { return f.name == name; });
    return it == fonts.end() ? nullptr : &*it;
}

} // namespace plakio::text
