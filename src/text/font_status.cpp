#include "text/font_status.h"

#include "text/font_catalogue.h"

namespace plakio::text {

FontStatus fontStatus(const FontLibrary& fonts, std::string_view name) {
    FontStatus status;
    const OfferedFont* offered = findOfferedFont(name);
    status.title = offered ? offered->displayName : std::string(name);
    status.substituted = !fonts.isInstalled(name);
    if (status.substituted) status.shownAs = fonts.shownAs(name);
    return status;
}

} // namespace plakio::text
