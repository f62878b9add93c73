// The catalogue's names: items, resource and preview names, selection codes and the value a choice stores.
#include "content/ad_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace plakio::content {
namespace {

// Wallpaper items carry the link "_N" and a .jpg image for N from 1 to 70. Brand designs carry
// "brandDesignN" and a .png image for N from 1 to 272. Index 11 holds number 12 because numbering
// starts at one.
TEST(CatalogueItems, WallpapersAndBrandDesignsAreNumberedFromOneToOneBelowTheCountInView) {
    const auto wallpapers = catalogueItems(kWallpaperTab);
    ASSERT_EQ(wallpapers.size(), 70u);
    EXPECT_EQ(wallpapers.front().link, "_1");
    EXPECT_EQ(wallpapers.front().image, "_1.jpg");
    EXPECT_EQ(wallpapers.back().link, "_70");
    EXPECT_EQ(wallpapers.back().image, "_70.jpg");

    const auto brands = catalogueItems(kBrandDesignTab);
    ASSERT_EQ(brands.size(), 272u);
    EXPECT_EQ(brands[11].link, "brandDesign12");
    EXPECT_EQ(brands[11].image, "brandDesign12.png");
    EXPECT_EQ(brands.back().link, "brandDesign272");

    // A name that is not exactly one of the tab constants gives an empty list, not some other
    // tab's items.
    EXPECT_TRUE(catalogueItems("Wallpaper").empty());
}

TEST(AdFormats, ProjectSizesMatchOnlyExactly) {
    struct Case {
        Size pixels;
        int digit; // 0: no format
    };
    // Only the four exact pixel sizes map to digits 1 to 4. The swapped 628 x 1200, a height one
    // pixel off and a half-pixel height all give no format, so the lookup neither rotates nor
    // rounds the size.
    const Case cases[] = {
        {{1200, 444}, 1}, {{1200, 628}, 2}, {{1200, 900}, 3}, {{1080, 1080}, 4},
        {{628, 1200}, 0}, {{1200, 629}, 0}, {{800, 600}, 0},  {{1080, 1080.5}, 0},
    };
    for (const auto& c : cases) {
        const AdFormat* format = adFormatForProjectSize(c.pixels);
        if (c.digit == 0) {
            EXPECT_EQ(format, nullptr) << c.pixels.width << " x " << c.pixels.height;
        } else {
            ASSERT_NE(format, nullptr) << c.pixels.width << " x " << c.pixels.height;
            EXPECT_EQ(format->digit, c.digit);
        }
    }
    // Digits are found only from 1 to 4; zero and five give nothing.
    EXPECT_EQ(adFormatForDigit(0), nullptr);
    EXPECT_EQ(adFormatForDigit(5), nullptr);
}

TEST(AdFormats, ResourceAndPreviewNamesFollowTheFormatPrefix) {
    const auto wallpapers = catalogueItems(kWallpaperTab);
    const auto brands = catalogueItems(kBrandDesignTab);
    const Item& seven = wallpapers[6];
    struct Case {
        int digit;
        const char* full;
        const char* preview;
    };
    // For digits 1 to 3 the full name is "wp", then the format's width x height, then the item's
    // link, as in wp1200x628_7. The square digit 4 drops the size and gives wp_7. The preview name
    // puts "prew-" before the same string.
    const Case cases[] = {
        {1, "wp1200x444_7", "prew-wp1200x444_7"},
        {2, "wp1200x628_7", "prew-wp1200x628_7"},
        {3, "wp1200x900_7", "prew-wp1200x900_7"},
        {4, "wp_7", "prew-wp_7"},
    };
    for (const auto& c : cases) {
        const AdFormat& format = *adFormatForDigit(c.digit);
        EXPECT_EQ(wallpaperResourceName(format, seven), c.full);
        EXPECT_EQ(previewName(kWallpaperTab, seven, &format), c.preview);
    }
    // Brand designs take no format: with a null format the preview name is "prew-" followed by the
    // link.
    EXPECT_EQ(previewName(kBrandDesignTab, brands[11], nullptr), "prew-brandDesign12");
}

TEST(SelectionCodes, DigitFollowedByTheZeroBasedIndex) {
    struct Case {
        int digit;
        std::size_t index;
        long code;
    };
    // The code is the digit written before the decimal index, so digit 1 with index 271 gives 1271
    // and digit 3 with index 0 gives 30. Parsing splits off the leading digit and keeps the rest
    // as the index.
    const Case cases[] = {
        {2, 6, 26},     // wallpaper 7 in 1200 x 628
        {1, 9, 19},     // wallpaper 10 in 1200 x 444
        {4, 69, 469},   // wallpaper 70, square
        {1, 11, 111},   // brand design 12
        {1, 271, 1271}, // brand design 272
        {3, 0, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectionCode(c.digit, c.index), c.code);
        const auto back = parseSelectionCode(c.code);
        ASSERT_TRUE(back) << c.code;
        EXPECT_EQ(back->digit, c.digit);
        EXPECT_EQ(back->index, c.index);
    }
    // A lone digit has no index part, and negative codes do not parse.
    EXPECT_FALSE(parseSelectionCode(7));
    EXPECT_FALSE(parseSelectionCode(-19));
}

TEST(SelectionCodes, EveryThumbnailReadsBackToItsOwnArtwork) {
    const auto wallpapers = catalogueItems(kWallpaperTab);
    // Every code a wallpaper thumbnail can carry, in all four formats, must store exactly the
    // full-size resource name of that wallpaper in that format.
    for (int digit = 1; digit <= 4; ++digit)
        for (std::size_t i = 0; i < wallpapers.size(); ++i)
            EXPECT_EQ(choiceValue(kWallpaperTab, wallpapers, selectionCode(digit, i)),
                      wallpaperResourceName(*adFormatForDigit(digit), wallpapers[i]));
    // Brand design codes use digit 1 and store the item's link unchanged.
    const auto brands = catalogueItems(kBrandDesignTab);
    for (std::size_t i = 0; i < brands.size(); ++i)
        EXPECT_EQ(choiceValue(kBrandDesignTab, brands, selectionCode(1, i)), brands[i].link);
}

TEST(Choice, StoredValuesByTabAndCode) {
    const auto wallpapers = catalogueItems(kWallpaperTab);
    const auto brands = catalogueItems(kBrandDesignTab);
    struct Case {
        const char* tab;
        long code;
        const char* value; // nullptr: nothing
    };
    // Worked examples: 39 is digit 3, index 9, so wallpaper 10 in 1200 x 900. On the brand tab, 10
    // is digit 1, index 0, the first design. 1272 is index 272, one past the last design.
    const Case cases[] = {
        {kWallpaperTab, 19, "wp1200x444_10"},
        {kWallpaperTab, 26, "wp1200x628_7"},
        {kWallpaperTab, 39, "wp1200x900_10"},
        {kWallpaperTab, 469, "wp_70"},
        {kWallpaperTab, 470, nullptr}, // index 70: past the last wallpaper
        {kWallpaperTab, 59, nullptr},  // no format 5
        {kBrandDesignTab, 1271, "brandDesign272"},
        {kBrandDesignTab, 111, "brandDesign12"},
        {kBrandDesignTab, 10, "brandDesign1"},
        {kBrandDesignTab, 1272, nullptr},
    };
    for (const auto& c : cases) {
        // choiceValue takes the item list from the caller, so each case passes the list that
        // belongs to its tab.
        const auto& list = std::string(c.tab) == kWallpaperTab ? wallpapers : brands;
        const auto value = choiceValue(c.tab, list, c.code);
        if (c.value)
            EXPECT_EQ(value, c.value) << c.tab << " " << c.code;
        else
            EXPECT_FALSE(value) << c.tab << " " << c.code;
    }
}

} // namespace
} // namespace plakio::content
