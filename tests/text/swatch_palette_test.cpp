/*
 * Checks the swatch strip: swatchValues holds plain RGB values at fixed indexes, and swatchColor
 * turns an index into an opaque Color. swatchColor throws std::out_of_range outside 0 to
 * kSwatchCount - 1. swatchIndexFor picks the swatch a colour shows. For a default object it
 * returns the given default index as is, even -1. Otherwise it gives kBlackSwatch, kWhiteSwatch or
 * the equal opaque swatch, and nothing for colours off the strip or translucent ones.
 */
#include "text/swatch_palette.h"

#include <gtest/gtest.h>

namespace plakio::text {
namespace {

TEST(SwatchPalette, AnchorsOfTheStripSitAtTheirIndexes) {
    struct Anchor {
        int index;
        std::uint32_t rgb;
        const char* what;
    };
    const Anchor anchors[] = {
        {0, 0xFAFAFA, "Grey 50"},           {9, 0x212121, "Grey 900"},
        {10, 0xECEFF1, "Blue Grey 50"},     {19, 0x263238, "Blue Grey 900"},
        {20, 0x000000, "black"},            {21, 0xFFFFFF, "white"},
        {22, 0xFFEBEE, "Red 50"},           {27, 0xF44336, "Red 500"},
        {35, 0xD50000, "Red A700"},         {36, 0xFCE4EC, "Pink 50"},
        {92, 0xE3F2FD, "Blue 50"},          {97, 0x2196F3, "Blue 500"},
        {231, 0xFF6D00, "Orange A700"},     {232, 0xFBE9E7, "Deep Orange 50"},
        {245, 0xDD2C00, "Deep Orange A700"}, {246, 0xEFEBE9, "Brown 50"},
        {255, 0x3E2723, "Brown 900"},
    };
    for (const Anchor& a : anchors) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(swatchValues()[static_cast<std::size_t>(a.index)], a.rgb);
        const Color c = swatchColor(a.index);
        // argb32 puts full alpha above the stored 24-bit value, so Blue 500, 0x2196F3, becomes
        // 0xFF2196F3.
        EXPECT_EQ(c.argb32(), 0xFF000000u | a.rgb);
    }
}

TEST(SwatchPalette, SelectionFollowsTheDefaultObjectThenTheLowestEqualSwatch) {
    struct Case {
        const char* what;
        Color color;
        bool isDefault;
        int defaultIndex;
        std::optional<int> expected;
    };
    // Where isDefault is false, the expected answer comes from the colour and not from
    // defaultIndex: black with a default of 9 gives kBlackSwatch.
    const Case cases[] = {
        // A new label's black text shows Grey 900, its remembered index, although it is pure black.
        {"default black shows the remembered index", Color::rgb(0, 0, 0), true, 9, 9},
        {"the clear default shadow shows no swatch", Color::clear(), true, -1, -1},
        {"black picked elsewhere is the black swatch", Color::rgb(0, 0, 0), false, 9, kBlackSwatch},
        {"a grey black is black too", Color::grey(0), false, 9, kBlackSwatch},
        {"white", Color::rgb(1, 1, 1), false, 0, kWhiteSwatch},
        {"a swatch colour read back from a file", colorFromHex("#2196F3", 1), false, 9, 97},
        {"a colour off the strip keeps the selection", Color::rgb(0.5, 0.25, 0.125), false, 9, std::nullopt},
        {"a translucent swatch colour is not the swatch", swatchColor(27).withAlpha(0.5), false, 9,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(swatchIndexFor(c.color, c.isDefault, c.defaultIndex), c.expected);
    }
}

TEST(SwatchPalette, EverySwatchIsOpaqueAndIndexesOutsideTheStripAreRefused) {
    // Every index of the strip is checked, and both values just outside it, -1 and kSwatchCount,
    // must throw.
    for (int i = 0; i < kSwatchCount; ++i) EXPECT_EQ(swatchColor(i).alpha(), 1.0) << i;
    EXPECT_THROW(swatchColor(-1), std::out_of_range);
    EXPECT_THROW(swatchColor(kSwatchCount), std::out_of_range);
}

} // namespace
} // namespace plakio::text
