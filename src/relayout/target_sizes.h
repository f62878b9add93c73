#pragma once
// The sizes a design is re-laid into: the other ad formats of the formats' table, or sizes typed as
// "WIDTHxHEIGHT" with the custom-size dialog's rules (whole pixels, 200 to 4800 a side, any aspect), and
// how a re-laid copy is named.
#include "export/export_size.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::relayout {

using exporting::PixelSize;

// Every ad format but one of exactly `source`'s size, in the table's order.
std::vector<PixelSize> otherFormats(PixelSize source);

// "all" (the other formats) or sizes separated by commas, each "WIDTHxHEIGHT" in decimal digits with both
// sides from 200 to 4800; a size named twice counts once. Nothing, with the reason in `why`, for anything
// else ("12x", "0x0", "1e3x1e3", "1200x", "").
std::optional<std::vector<PixelSize>> parseSizeList(std::string_view text, PixelSize source,
                                                    std::string* why);

// The custom-size fields as typed: both sides whole numbers from 200 to 4800, or nothing.
std::optional<PixelSize> acceptCustomSize(const std::string& widthText, const std::string& heightText);

// "1200 x 628", as the screens show a size.
std::string sizeText(PixelSize size);
// "1200x628", as file names carry it.
std::string sizeSuffix(PixelSize size);
// The title of a re-laid copy: "Summer Sale · 1200 x 628"; a design without a title gives the size alone.
std::string relaidTitle(const std::optional<std::string>& title, PixelSize size);

} // namespace plakio::relayout
