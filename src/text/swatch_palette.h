#pragma once
// The colour strip of the text tab: 256 opaque swatches (the 2014 material colour palette: greys, blue
// greys, black and white, sixteen hues of fourteen shades, browns) and the rule that picks the swatch a
// colour shows as selected.
#include "platform/color.h"

#include <array>
#include <cstdint>
#include <optional>

namespace plakio::text {

inline constexpr int kSwatchCount = 256;
inline constexpr int kBlackSwatch = 20;
inline constexpr int kWhiteSwatch = 21;

// 0xRRGGBB of every swatch, in strip order.
const std::array<std::uint32_t, kSwatchCount>& swatchValues();
Color swatchColor(int index);

// The swatch to show as selected for `color`. A colour that is still the segment's very default colour
// (`isDefaultObject`) shows the remembered default index; otherwise the lowest swatch of equal value.
// Nothing (keep the strip's selection) when no swatch matches.
std::optional<int> swatchIndexFor(const Color& color, bool isDefaultObject, int defaultIndex);

} // namespace plakio::text
