/*
 * Tests coverCrop and coveringPicture. The crop keeps the box's proportions at the picture's full
 * width or height and is centred along the other side. A box with a zero or NaN side leaves the
 * picture whole.
 */
#include "campaign/cover_fit.h"

#include <gtest/gtest.h>

namespace plakio::campaign {
namespace {

TEST(CoverFit, CropsTheMiddleOfTheLongerSide) {
    struct Case {
        const char* name;
        int width, height;
        Size box;
        PixelRect expected;
    };
    // Take the banner case: 1600 × 628 / 1200 = 837.33, so the crop is 837 high, and (1200 − 837)
    // / 2 = 181.5 gives a top of 181. In the tiny case, 1 / 1000 rounds below a pixel, yet one
    // pixel is kept.
    const Case cases[] = {
        {"same proportions", 1600, 1200, {400, 300}, {0, 0, 1600, 1200}},
        {"wider picture", 1600, 1200, {300, 300}, {200, 0, 1200, 1200}},
        {"taller picture", 1200, 1600, {1200, 628}, {0, 486, 1200, 628}},
        {"landscape into a banner", 1600, 1200, {1200, 628}, {0, 181, 1600, 837}},
        {"portrait box", 1600, 1200, {100, 200}, {500, 0, 600, 1200}},
        {"tiny picture keeps a pixel", 1, 1, {1000, 1}, {0, 0, 1, 1}},
        {"empty box leaves it whole", 40, 30, {0, 10}, {0, 0, 40, 30}},
        {"not a number leaves it whole", 40, 30, {std::nan(""), 10}, {0, 0, 40, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverCrop(c.width, c.height, c.box), c.expected) << c.name;
}

TEST(CoverFit, KeepsTheCentreOfThePicture) {
    // Left third red, middle green, right third blue: a square box shows only the green middle.
    Image picture = Image::filled(300, 100, 0xFF00FF00);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            picture.pixels[static_cast<size_t>(y) * 300 + x] = 0xFFFF0000;
            picture.pixels[static_cast<size_t>(y) * 300 + 200 + x] = 0xFF0000FF;
        }
    }
    // A 50 × 50 box over 300 × 100 picks the 100 × 100 middle third. The result stays 100 × 100,
    // so the picture is cropped, not scaled to the box.
    const Image covered = coveringPicture(picture, {50, 50});
    ASSERT_EQ(covered.width, 100);
    ASSERT_EQ(covered.height, 100);
    for (int x : {0, 50, 99})
        EXPECT_EQ(covered.pixel(x, 50), 0xFF00FF00u) << x;
}

} // namespace
} // namespace plakio::campaign
