/*
 * stringFromColor and colorFromHex convert between colours and six-digit hex. The shared default
 * colours keep an identity apart from their component values.
 */
#include "platform/color.h"

#include <gtest/gtest.h>

using namespace plakio;

TEST(ColorStrings, WriteTruncatedUpperCaseHex) {
    struct Case {
        Color color;
        const char* text;
    };
    // Each component is multiplied by 255 and truncated: 0.999 gives 254.745, written FE, and grey
    // 1/3 gives 85, or 55, in all three places. -1 and 2 come out as 00 and FF.
    const Case cases[] = {
        {Color::rgb(1, 1, 1), "#FFFFFF"},
        {Color::rgb(0, 0, 0), "#000000"},
        {Color::rgb(0.999, 0.5, 0.1), "#FE7F19"}, // 254.7, 127.5, 25.5 truncate
        {Color::grey(1.0 / 3.0), "#555555"},      // grey gives its white three times
        {Color::rgb(0.2, 0.4, 0.6, 0.0), "#336699"}, // alpha is never part of the string
        {Color::rgb(-1, 2, 0.5), "#00FF7F"},      // out of range components still give two digits
    };
    for (const auto& c : cases) EXPECT_EQ(stringFromColor(c.color), c.text) << c.text;
}

TEST(ColorStrings, ReadHexLeniently) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Parsing skips repeated # and a 0x prefix and stops at the first character that is not a hex
    // digit, so #12zz gives 0x12 and text with no digits gives 0.
    const Case cases[] = {
        {"#5ca4d7", 0x5CA4D7}, {"5CA4D7", 0x5CA4D7}, {"##5ca4d7", 0x5CA4D7}, {"#0x5ca4d7", 0x5CA4D7},
        {"", 0},               {"#", 0},             {"#zz", 0},             {"#12zz", 0x12},
        {"#FFFFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(intFromHexString(c.text), c.value) << c.text;

    const Color sky = colorFromHex("#5ca4d7", 0.5);
    EXPECT_DOUBLE_EQ(sky.red(), 0x5c / 255.0);
    EXPECT_DOUBLE_EQ(sky.green(), 0xa4 / 255.0);
    EXPECT_DOUBLE_EQ(sky.blue(), 0xd7 / 255.0);
    EXPECT_DOUBLE_EQ(sky.alpha(), 0.5);
    EXPECT_EQ(stringFromColor(colorFromHex("", 1)), "#000000");
    // Every colour string reads back to itself.
    for (std::uint32_t v : {0x000000u, 0x123456u, 0xFFFFFFu, 0x2F2E2Cu, 0xECF0F1u}) {
        // Eight chars hold the #, six digits and the terminator.
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", v);
        EXPECT_EQ(stringFromColor(colorFromHex(text, 1)), text);
    }
}

// == and != tell the shared defaults from colours built with equal components, which sameValue
// compares instead. Parsing #FFFFFF, or copying with withAlpha even to the same alpha, never
// yields the shared one.
TEST(ColorIdentity, SharedColorsAreDistinguishableFromEqualValues) {
    const Color white = Color::defaultWhite();
    const Color pickedWhite = Color::grey(1.0, 1.0);
    EXPECT_TRUE(white.isSharedDefaultWhite());
    EXPECT_TRUE(white.sameValue(pickedWhite));
    EXPECT_FALSE(pickedWhite.isSharedDefaultWhite());
    EXPECT_NE(white, pickedWhite);
    EXPECT_FALSE(colorFromHex("#FFFFFF", 1).isSharedDefaultWhite());

    const Color clear = Color::clear();
    EXPECT_TRUE(clear.isSharedClear());
    EXPECT_FALSE(Color::rgb(0, 0, 0, 0).isSharedClear());
    // A changed copy is a new colour.
    EXPECT_FALSE(clear.withAlpha(0).isSharedClear());
    EXPECT_FALSE(white.withAlpha(1).isSharedDefaultWhite());
    EXPECT_EQ(Color::darkGrey().argb32(), 0xFF555555u);
}
