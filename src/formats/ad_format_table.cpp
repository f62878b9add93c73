/*
 * Writes a format's pixel size as its width, " x ", then its height.
 */
#include "formats/ad_format_table.h"

namespace plakio::formats {

std::string sizeText(const AdFormat& format) {
    return std::to_string(format.width) + " x " + std::to_string(format.height);
}

} // namespace plakio::formats
