#include "text/font_catalogue.h"

namespace plakio::text {

const std::vector<OfferedFont>& offeredFonts() {
    static const std::vector<OfferedFont> fonts{
        {"Helvetica", "Helvetica"},
        {"Helvetica-Bold", "Helvetica Bold"},
        {"Times-Roman", "Times"},
        {"Courier", "Courier"},
    };
    return fonts;
}

} // namespace plakio::text
