// Pixel work of placing content: trim rectangles, cutting, proportional fit into the canvas bitmap,
// resampling and fitting a preview into its box.
#include "content/image_ops.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plakio::content {
namespace {

// Packed ARGB, with alpha in the top byte, as the tests below read it with p >> 24.
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;

// A transparent image with opaque red pixels at the given places.
Image withPixels(int w, int h, const std::vector<std::pair<int, int>>& opaque,
                 std::uint32_t argb = kOpaqueRed) {
    // Starts fully transparent. Pixels are row-major, so (x, y) lives at y * w + x; for example,
    // (3, 2) in an 8-wide image is index 19.
    Image image = Image::filled(w, h, 0);
    for (auto [x, y] : opaque)
        image.pixels[static_cast<std::size_t>(y) * w + x] = argb;
    return image;
}

// The rectangle must lie inside the image, because no index is checked here.
Image withOpaqueRect(int w, int h, int x0, int y0, int rw, int rh) {
    Image image = Image::filled(w, h, 0);
    for (int y = y0; y < y0 + rh; ++y)
        for (int x = x0; x < x0 + rw; ++x)
            image.pixels[static_cast<std::size_t>(y) * w + x] = kOpaqueRed;
    return image;
}

TEST(TrimRectangle, SmallestRectangleHoldingEveryPixelWithAlpha) {
    struct Case {
        const char* what;
        Image image;
        Rect expected;
    };
    // Each case gives the inclusive extent of the alpha-bearing pixels. "two corners" spans x from
    // 1 to 6 and y from 1 to 4, which gives a 6 x 4 rectangle at (1, 1). An alpha byte of zero
    // counts as empty whatever the colour, so that image is kept whole, like a fully transparent
    // one.
    const Case cases[] = {
        {"opaque", Image::filled(5, 3, kOpaqueRed), Rect::make(0, 0, 5, 3)},
        {"one pixel", withPixels(8, 6, {{3, 2}}), Rect::make(3, 2, 1, 1)},
        {"two corners", withPixels(8, 6, {{1, 4}, {6, 1}}), Rect::make(1, 1, 6, 4)},
        {"last column and row", withPixels(8, 6, {{7, 5}}), Rect::make(7, 5, 1, 1)},
        {"faintest alpha counts", withPixels(4, 4, {{2, 1}}, 0x01010000), Rect::make(2, 1, 1, 1)},
        {"colour without alpha does not", withPixels(4, 4, {{0, 0}}, 0x00FFFFFF), Rect::make(0, 0, 4, 4)},
        {"fully transparent is kept whole", Image::filled(9, 7, 0), Rect::make(0, 0, 9, 7)},
        {"300 x 100 in 600 x 600", withOpaqueRect(600, 600, 150, 250, 300, 100),
         Rect::make(150, 250, 300, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cropRectForImage(c.image), c.expected) << c.what;
}

TEST(TrimRectangle, EmptyImageGivesAnEmptyRectangle) {
    EXPECT_TRUE(cropRectForImage(Image{}).isEmpty());
}

TEST(CropImage, KeepsExactlyThePixelsInsideAndTheScale) {
    Image image = withPixels(6, 5, {{2, 1}, {4, 3}});
    image.scale = 2;
    // The trim rectangle of (2,1) and (4,3) is (2, 1, 3, 3). The two red pixels land at (0,0) and
    // (2,2), and the untouched (3,2) lands at (1,1).
    const Image cut = cropImage(image, cropRectForImage(image));
    ASSERT_EQ(cut.width, 3);
    ASSERT_EQ(cut.height, 3);
    EXPECT_EQ(cut.scale, 2);
    EXPECT_EQ(cut.pixel(0, 0), kOpaqueRed);
    EXPECT_EQ(cut.pixel(2, 2), kOpaqueRed);
    EXPECT_EQ(cut.pixel(1, 1), 0u);
}

TEST(Resample, UniformColorStaysUniformBothWays) {
    const Image source = Image::filled(37, 23, 0xFF336699);
    for (auto [w, h] : std::vector<std::pair<int, int>>{{10, 7}, {37, 23}, {80, 51}, {1, 1}}) {
        const Image out = resampleImage(source, w, h);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (auto p : out.pixels)
            ASSERT_EQ(p, 0xFF336699u) << w << " x " << h;
    }
}

TEST(Resample, ShrinkingAveragesAndStaysPremultiplied) {
    // Opaque white and transparent side by side become half-transparent white, not grey.
    Image source = Image::filled(2, 1, 0);
    source.pixels[0] = 0xFFFFFFFF;
    // Alpha averages to (255 + 0) / 2, about 128. Premultiplied colour can never exceed its alpha,
    // so red must stay at or below 128 rather than stay at 255.
    const Image out = resampleImage(source, 1, 1);
    const std::uint32_t p = out.pixels[0];
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
    EXPECT_LE(((p >> 16) & 0xFF), p >> 24);
}

TEST(ProportionalFit, ImageOfTheTargetSizeIsKeptAsItIs) {
    const Image source = withPixels(20, 10, {{0, 0}, {19, 9}});
    // With an equal size, no margin is added and the pixels come back unchanged at scale 1.
    const auto fitted = imageByScalingProportionallyToSize(source, {20, 10});
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->pixels, source.pixels);
    EXPECT_EQ(fitted->scale, 1);
}

TEST(ProportionalFit, MarginsAreTransparentAndTheTrimFindsThePhoto) {
    struct Case {
        const char* what;
        int w, h;
        Size target;
        Rect photoArea;
    };
    // The factor is the smaller of the two axis ratios. For "wide", min(200/400, 200/100) = 0.5
    // gives 200 x 50, centred at y = (200 - 50) / 2 = 75. On the banner, min(3, 6.28) = 3 gives
    // 1200 x 300 at y = (628 - 300) / 2 = 164.
    const Case cases[] = {
        // Relatively wider: fills the width, centred vertically.
        {"wide", 400, 100, {200, 200}, Rect::make(0, 75, 200, 50)},
        // Relatively taller: fills the height, centred horizontally.
        {"tall", 100, 400, {200, 200}, Rect::make(75, 0, 50, 200)},
        // Same proportions: at the origin, whole.
        {"same proportions", 100, 50, {200, 100}, Rect::make(0, 0, 200, 100)},
        // A photo on the 1200 x 628 canvas.
        {"landscape on a banner", 400, 100, {1200, 628}, Rect::make(0, 164, 1200, 300)},
    };
    for (const auto& c : cases) {
        const auto fitted = imageByScalingProportionallyToSize(Image::filled(c.w, c.h, kOpaqueRed), c.target);
        ASSERT_TRUE(fitted) << c.what;
        EXPECT_EQ(fitted->width, static_cast<int>(c.target.width)) << c.what;
        EXPECT_EQ(fitted->height, static_cast<int>(c.target.height)) << c.what;
        EXPECT_EQ(cropRectForImage(*fitted), c.photoArea) << c.what;
        // The trim only sees alpha, so the centre pixel is checked too, to prove the photo's
        // colour survived.
        EXPECT_EQ(fitted->pixel(static_cast<int>(c.photoArea.midX()), static_cast<int>(c.photoArea.midY())),
                  kOpaqueRed)
            << c.what;
    }
}

TEST(ProportionalFit, NothingToScaleIsLogged) {
    std::vector<std::string> lines;
    // The previous sink is restored before the assertion, so a failure leaves later tests logging
    // where they did before.
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    // An empty source and a zero-width target each return nothing and each log the same line once.
    EXPECT_FALSE(imageByScalingProportionallyToSize(Image{}, {100, 100}));
    EXPECT_FALSE(imageByScalingProportionallyToSize(Image::filled(4, 4, kOpaqueRed), {0, 100}));
    setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"could not scale image", "could not scale image"}));
}

TEST(FitInBox, KeepsTheLongSideAndCentres) {
    const Rect box = Rect::make(10, 20, 150, 150);
    // The long side fills the 150 box. 1200 x 600 becomes 150 x 75, placed at y = 20 + (150 - 75)
    // / 2 = 57.5.
    EXPECT_EQ(fitInBox({1200, 600}, box), Rect::make(10, 57.5, 150, 75));
    EXPECT_EQ(fitInBox({600, 1200}, box), Rect::make(47.5, 20, 75, 150));
    EXPECT_EQ(fitInBox({500, 500}, box), box);
}

} // namespace
} // namespace plakio::content
