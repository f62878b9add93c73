#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/view/rendered_bands.h"
#include "platform/view/view.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using namespace plakio;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

int channel(std::uint32_t px, int shift) {
    return static_cast<int>((px >> shift) & 0xFF);
}

// Compares premultiplied pixels channel by channel, allowing for antialiasing and rounding.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    for (int shift : {24, 16, 8, 0})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

std::shared_ptr<View> plain(Rect frame, Color background) {
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(background);
    return v;
}

// Left half red, right half green.
ImageRef halves(int w, int h) {
    Image img = Image::filled(w, h, kRed);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.pixels[static_cast<size_t>(y) * w + x] = kGreen;
    return std::make_shared<const Image>(std::move(img));
}

std::uint32_t at(const Image& img, Point p) {
    return img.pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Bounding box of the pixels that `pick` selects.
struct Ink {
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    double meanX() const { return (minX + maxX) / 2.0; }
    double meanY() const { return (minY + maxY) / 2.0; }
};
template <typename Pick> Ink inkOf(const Image& img, Pick pick) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pick(img.pixel(x, y))) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}
bool opaqueInk(std::uint32_t px) {
    return (px >> 24) > 128;
}
// A colour dominated by one channel (16 red, 8 green, 0 blue).
auto mostly(int shift) {
    return [shift](std::uint32_t px) {
        const int a = channel(px, 24);
        if (a < 100) return false;
        const int c = channel(px, shift);
        const int others = channel(px, 16) + channel(px, 8) + channel(px, 0) - c;
        return c > 150 && others < 120;
    };
}

// Rows in which any pixel satisfies `pick`.
template <typename Pick> std::vector<int> inkRows(const Image& img, Pick pick) {
    std::vector<int> rows;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pick(img.pixel(x, y))) {
                rows.push_back(y);
                break;
            }
    return rows;
}
// Number of separate runs of consecutive rows.
int runs(const std::vector<int>& rows) {
    int n = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1) ++n;
    return n;
}

std::shared_ptr<TextStickerView> sticker(const std::string& text, Rect frame, double size = 40) {
    auto s = std::make_shared<TextStickerView>(frame);
    s->label().text = text;
    s->label().font = Font{"Helvetica", size};
    return s;
}

} // namespace

TEST(QtRendererBasics, OutputSizeIsTheBoundsTimesTheScale) {
    const qt::QtRenderer renderer;
    struct Case {
        Size points;
        double scale;
        int w, h;
    };
    for (const Case& c : {Case{{540, 540}, 2, 1080, 1080}, Case{{360, 360}, 3, 1080, 1080},
                          Case{{1200.0 / 3, 628.0 / 3}, 3, 1200, 628}, Case{{600, 222}, 2, 1200, 444},
                          Case{{10.25, 3}, 2, 21, 6}}) {
        View root(Rect{{0, 0}, c.points});
        const Image img = renderer.render(root, {c.scale, false, std::nullopt});
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
        EXPECT_EQ(img.scale, c.scale);
    }
}

TEST(QtRendererBasics, ExactPixelsStretchTheBoundsToFillThem) {
    // An export of a custom size is drawn at that size: 600 x 314 points into 4800 x 2512 pixels.
    auto root = plain(Rect::make(0, 0, 600, 314), Color::rgb(1, 0, 0));
    root->addSubview(plain(Rect::make(0, 0, 300, 157), Color::rgb(0, 0, 1)));
    const qt::QtRenderer renderer;
    RenderOptions options;
    options.pixelWidth = 4800;
    options.pixelHeight = 2512;
    const Image img = renderer.render(*root, options);
    ASSERT_EQ(img.width, 4800);
    ASSERT_EQ(img.height, 2512);
    EXPECT_DOUBLE_EQ(img.scale, 8);
    EXPECT_TRUE(near(img.pixel(2399, 1255), kBlue));
    EXPECT_TRUE(near(img.pixel(2400, 1255), kRed));
    EXPECT_TRUE(near(img.pixel(2399, 1256), kRed));
    // Sides of slightly different scales still fill the picture to its last pixel.
    options.pixelWidth = 1201;
    options.pixelHeight = 628;
    const Image odd = renderer.render(*root, options);
    ASSERT_EQ(odd.width, 1201);
    EXPECT_TRUE(near(odd.pixel(1200, 627), kRed));
    // Beyond the largest canvas nothing is drawn.
    options.pixelWidth = 4801;
    EXPECT_TRUE(renderer.render(*root, options).isNull());
}

TEST(QtRendererBasics, ContextStartsClearBlackOrWithTheBackground) {
    const qt::QtRenderer renderer;
    View root(Rect::make(0, 0, 4, 4));
    EXPECT_EQ(renderer.render(root, {1, false, std::nullopt}).pixel(1, 1), 0u);
    EXPECT_EQ(renderer.render(root, {1, true, std::nullopt}).pixel(1, 1), 0xFF000000u);
    EXPECT_TRUE(near(renderer.render(root, {1, false, Color::rgb(0, 0, 1)}).pixel(1, 1), kBlue));
    // A half-clear background over an opaque context stays opaque.
    EXPECT_TRUE(near(renderer.render(root, {1, true, Color::rgb(1, 1, 1, 0.5)}).pixel(1, 1), 0xFF808080u));
}

TEST(QtRendererViews, BackgroundsStackBackToFrontAtEveryScale) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 10, 10), Color::rgb(1, 0, 0));
    root->addSubview(plain(Rect::make(2, 2, 4, 4), Color::rgb(0, 0, 1)));
    root->addSubview(plain(Rect::make(4, 4, 4, 4), Color::rgb(0, 1, 0)));
    for (double scale : {1.0, 2.0, 3.0}) {
        const Image img = renderer.render(*root, {scale, false, std::nullopt});
        auto px = [&](double x, double y) { return img.pixel(int(x * scale), int(y * scale)); };
        EXPECT_TRUE(near(px(0.5, 0.5), kRed)) << scale;
        EXPECT_TRUE(near(px(2.5, 2.5), kBlue)) << scale;
        EXPECT_TRUE(near(px(5, 5), kGreen)) << scale; // the later subview is in front
        EXPECT_TRUE(near(px(9.5, 9.5), kRed)) << scale;
    }
}

TEST(QtRendererViews, HiddenAndFullyTransparentViewsAreAbsent) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 10, 10), Color::rgb(1, 1, 1));
    auto hidden = plain(Rect::make(0, 0, 5, 10), Color::rgb(1, 0, 0));
    hidden->setHidden(true);
    hidden->addSubview(plain(Rect::make(0, 0, 5, 5), Color::rgb(0, 0, 1))); // hidden with its parent
    auto clear = plain(Rect::make(5, 0, 5, 10), Color::rgb(0, 1, 0));
    clear->setAlpha(0);
    root->addSubview(hidden);
    root->addSubview(clear);
    const Image img = renderer.render(*root, {2, false, std::nullopt});
    for (std::uint32_t px : img.pixels)
        ASSERT_TRUE(near(px, kWhite));
}

TEST(QtRendererViews, AlphaFadesASubtreeAsOnePicture) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 20, 10), Color::rgb(1, 1, 1));
    auto single = plain(Rect::make(0, 0, 10, 10), Color::rgb(0, 0, 1));
    single->setAlpha(0.5);
    // Two overlapping opaque children of a half-transparent parent: the overlap shows only the front
    // child at half strength, not the back one through it.
    auto group = std::make_shared<View>(Rect::make(10, 0, 10, 10));
    group->setAlpha(0.5);
    group->addSubview(plain(Rect::make(0, 0, 10, 10), Color::rgb(1, 0, 0)));
    group->addSubview(plain(Rect::make(0, 0, 10, 10), Color::rgb(0, 0, 1)));
    root->addSubview(single);
    root->addSubview(group);
    const Image img = renderer.render(*root, {1, false, std::nullopt});
    EXPECT_TRUE(near(img.pixel(5, 5), 0xFF8080FFu));
    EXPECT_TRUE(near(img.pixel(15, 5), 0xFF8080FFu));
    // Nested alphas multiply.
    group->subviews()[1]->setAlpha(0.5);
    group->subviews()[0]->setHidden(true);
    EXPECT_TRUE(near(renderer.render(*root, {1, false, std::nullopt}).pixel(15, 5), 0xFFBFBFFFu));
}

TEST(QtRendererViews, ARotatedScaledImageLandsWhereTheViewTreeSaysItIs) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 100, 100), Color::rgb(1, 1, 1));
    auto parent = std::make_shared<View>(Rect::make(10, 10, 80, 80));
    parent->setTransform(AffineTransform::makeTranslation(3, -2));
    parent->setBounds(Rect::make(5, 0, 80, 80)); // a shifted bounds origin scrolls the contents
    auto image = std::make_shared<ImageView>(Rect::make(20, 30, 30, 10));
    image->setImage(halves(60, 20));
    image->setTransform(AffineTransform::makeRotation(std::numbers::pi / 3).scaled(1.5, 1.2));
    parent->addSubview(image);
    root->addSubview(parent);
    for (double scale : {1.0, 2.0}) {
        const Image img = renderer.render(*root, {scale, false, std::nullopt});
        auto where = [&](Point local) {
            const Point p = image->convertPoint(local, root.get());
            return Point{p.x * scale, p.y * scale};
        };
        // Well inside each half of the image, and well outside the image.
        EXPECT_TRUE(near(at(img, where({5, 5})), kRed, 8)) << scale;
        EXPECT_TRUE(near(at(img, where({25, 5})), kGreen, 8)) << scale;
        EXPECT_TRUE(near(at(img, where({-8, 5})), kWhite)) << scale;
        EXPECT_TRUE(near(at(img, where({15, 16})), kWhite)) << scale;
    }
}

TEST(QtRendererViews, DownscaledImagesKeepTheirAverageColor) {
    // A fine checker shrunk a lot must come out grey, not aliased to one of its colours.
    Image checker = Image::filled(400, 400, 0xFF000000u);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if ((x + y) % 2) checker.pixels[static_cast<size_t>(y) * 400 + x] = kWhite;
    auto view = std::make_shared<ImageView>(Rect::make(0, 0, 20, 20));
    view->setImage(std::make_shared<const Image>(std::move(checker)));
    View root(Rect::make(0, 0, 20, 20));
    root.addSubview(view);
    const qt::QtRenderer renderer;
    for (int pass = 0; pass < 2; ++pass) { // the second pass draws from the cached copy
        const Image img = renderer.render(root, {1, false, std::nullopt});
        for (int x = 2; x < 18; x += 5)
            EXPECT_TRUE(near(img.pixel(x, 10), 0xFF808080u, 12)) << x;
    }
}

TEST(QtRendererViews, ClipsToBoundsCutsSubviewsOff) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 20, 20), Color::rgb(1, 1, 1));
    auto box = std::make_shared<View>(Rect::make(5, 5, 10, 10));
    box->addSubview(plain(Rect::make(-5, -5, 20, 10), Color::rgb(0, 0, 1)));
    root->addSubview(box);
    EXPECT_TRUE(near(renderer.render(*root, {1, false, std::nullopt}).pixel(2, 2), kBlue));
    box->setClipsToBounds(true);
    const Image clipped = renderer.render(*root, {1, false, std::nullopt});
    EXPECT_TRUE(near(clipped.pixel(2, 2), kWhite));
    EXPECT_TRUE(near(clipped.pixel(7, 7), kBlue));
    EXPECT_TRUE(near(clipped.pixel(7, 17), kWhite));
}

TEST(QtRendererViews, BorderLiesInsideOverTheSubviewsAndPatternsTile) {
    const qt::QtRenderer renderer;
    auto root = plain(Rect::make(0, 0, 20, 20), Color::rgb(1, 1, 1));
    auto framed = std::make_shared<View>(Rect::make(0, 0, 20, 20));
    framed->addSubview(plain(Rect::make(0, 0, 20, 20), Color::rgb(0, 1, 0)));
    framed->setBorderWidth(2);
    framed->setBorderColor(Color::rgb(1, 0, 0));
    root->addSubview(framed);
    const Image img = renderer.render(*root, {1, false, std::nullopt});
    EXPECT_TRUE(near(img.pixel(0, 10), kRed));
    EXPECT_TRUE(near(img.pixel(1, 10), kRed));
    EXPECT_TRUE(near(img.pixel(2, 10), kGreen));
    EXPECT_TRUE(near(img.pixel(10, 19), kRed));

    // A 2 x 2 pixel checker at scale 2 is a 1-point tile: at render scale 4 each square is 2 pixels.
    Image checker = Image::filled(2, 2, kWhite, 2.0);
    checker.pixels[0] = checker.pixels[3] = 0xFF000000u;
    View board(Rect::make(0, 0, 3, 3));
    board.setPatternImage(std::make_shared<const Image>(checker));
    const qt::QtRenderer r;
    const Image tiles = r.render(board, {4, false, std::nullopt});
    EXPECT_TRUE(near(tiles.pixel(0, 0), 0xFF000000u));
    EXPECT_TRUE(near(tiles.pixel(3, 0), kWhite));
    EXPECT_TRUE(near(tiles.pixel(4, 0), 0xFF000000u)); // next tile
    EXPECT_TRUE(near(tiles.pixel(5, 2), kWhite));
}

TEST(QtRendererText, AlignmentPlacesTheLinesAndTheBlockIsCentredVertically) {
    const qt::QtRenderer renderer;
    auto mean = [&](int alignment) {
        auto s = sticker("Sale", Rect::make(0, 0, 300, 100));
        s->label().alignment = alignment;
        const Image img = renderer.render(*s, {1, false, std::nullopt});
        return inkOf(img, opaqueInk);
    };
    const Ink left = mean(kTextAlignLeft), centre = mean(kTextAlignCenter), right = mean(kTextAlignRight);
    ASSERT_GT(left.count, 50);
    EXPECT_LT(left.minX, 6);
    EXPECT_NEAR(centre.meanX(), 150, 4);
    EXPECT_GT(right.maxX, 293);
    // Cap height text sits a little above the middle of the line box; both within a few points.
    EXPECT_NEAR(centre.meanY(), 50, 8);
}

TEST(QtRendererText, LongTextWrapsWithinTheBounds) {
    const qt::QtRenderer renderer;
    auto one = sticker("Hello", Rect::make(0, 0, 160, 200), 30);
    auto many = sticker("Hello there my friends", Rect::make(0, 0, 160, 200), 30);
    const Ink a = inkOf(renderer.render(*one, {1, false, std::nullopt}), opaqueInk);
    const Ink b = inkOf(renderer.render(*many, {1, false, std::nullopt}), opaqueInk);
    EXPECT_GT(b.maxY - b.minY, 2 * (a.maxY - a.minY));
    EXPECT_LT(b.maxX, 160);
}

TEST(QtRendererText, StrokeOutlinesOrFillsAndOutlines) {
    const qt::QtRenderer renderer;
    auto s = sticker("HI", Rect::make(0, 0, 200, 100), 60);
    s->label().textColor = Color::rgb(1, 0, 0);
    s->label().strokeColor = Color::rgb(0, 0, 1);
    s->label().strokeWidth = 0;
    const Image fill = renderer.render(*s, {1, false, std::nullopt});
    EXPECT_GT(inkOf(fill, mostly(16)).count, 100);
    EXPECT_EQ(inkOf(fill, mostly(0)).count, 0);

    s->label().strokeWidth = 6; // outline only
    const Image outline = renderer.render(*s, {1, false, std::nullopt});
    EXPECT_EQ(inkOf(outline, mostly(16)).count, 0);
    EXPECT_GT(inkOf(outline, mostly(0)).count, 100);
    // The inside of the thick H stem is empty.
    s->label().strokeWidth = -6; // filled and outlined
    const Image both = renderer.render(*s, {1, false, std::nullopt});
    EXPECT_GT(inkOf(both, mostly(16)).count, 100);
    EXPECT_GT(inkOf(both, mostly(0)).count, 100);
    EXPECT_GT(inkOf(both, opaqueInk).count, inkOf(fill, opaqueInk).count);
}

TEST(QtRendererText, ASeeThroughStrokeIsEvenWhereTheStrokesOfNeighbouringGlyphsOverlap) {
    // Strokes are drawn glyph by glyph; where two glyphs' strokes cross, a half-transparent stroke must not
    // be drawn twice (as dark as three quarters), on a label turned or not.
    const qt::QtRenderer renderer;
    for (const double turn : {0.0, 0.3}) {
        SCOPED_TRACE(turn);
        auto root = std::make_shared<View>(Rect::make(0, 0, 300, 160));
        auto s = sticker("MWM", Rect::make(0, 0, 300, 160), 70);
        s->label().strokeColor = Color::rgb(0, 0, 1, 0.5);
        s->label().strokeWidth = 24; // outline only, 17 points wide: neighbours' outlines overlap
        s->setTransform(AffineTransform::makeRotation(turn));
        root->addSubview(s);
        const Image img = renderer.render(*root, {2, false, std::nullopt});
        int maxAlpha = 0, stroked = 0;
        for (const std::uint32_t px : img.pixels) {
            maxAlpha = std::max(maxAlpha, channel(px, 24));
            stroked += channel(px, 24) > 100;
        }
        EXPECT_GT(stroked, 5000);
        EXPECT_LE(maxAlpha, 130);
    }
}

TEST(QtRendererText, UnderlinesAddBarsBelowTheBaseline) {
    const qt::QtRenderer renderer;
    auto rowsFor = [&](int style) {
        auto s = sticker("mmmm", Rect::make(0, 0, 240, 100), 40);
        s->label().underlineStyle = style;
        return inkRows(renderer.render(*s, {2, false, std::nullopt}), opaqueInk);
    };
    const auto none = rowsFor(kUnderlineNone), single = rowsFor(kUnderlineSingle);
    const auto thick = rowsFor(kUnderlineThick), twice = rowsFor(kUnderlineDouble);
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(runs(none), 1);
    EXPECT_EQ(runs(single), 2);
    EXPECT_GT(single.back(), none.back());
    EXPECT_GT(thick.size() - none.size(), single.size() - none.size());
    EXPECT_EQ(runs(twice), 3);
}

TEST(QtRendererText, TextShadowAndLayerShadowCastInkWhereTheOffsetsPoint) {
    const qt::QtRenderer renderer;
    auto s = sticker("HI", Rect::make(0, 0, 200, 120), 50);
    s->label().textColor = Color::rgb(1, 0, 0);
    const Ink plainText = inkOf(renderer.render(*s, {1, false, std::nullopt}), opaqueInk);

    s->label().textShadow = Shadow{.offset = {8, 12}, .blurRadius = 0, .color = Color::rgb(0, 1, 0)};
    const Ink textShadow = inkOf(renderer.render(*s, {1, false, std::nullopt}), mostly(8));
    EXPECT_NEAR(textShadow.maxX, plainText.maxX + 8, 2);
    EXPECT_NEAR(textShadow.maxY, plainText.maxY + 12, 2);

    s->label().textShadow.reset();
    s->layerShadow() =
        Shadow{.offset = {10, 15}, .blurRadius = 0, .color = Color::rgb(0, 0, 1), .opacity = 1.0};
    const Ink layerShadow = inkOf(renderer.render(*s, {2, false, std::nullopt}), mostly(0));
    const Ink plainAt2 = inkOf(
        renderer.render(*sticker("HI", Rect::make(0, 0, 200, 120), 50), {2, false, std::nullopt}), opaqueInk);
    EXPECT_NEAR(layerShadow.minX, plainAt2.minX + 20, 3);
    EXPECT_NEAR(layerShadow.maxY, plainAt2.maxY + 30, 3); // offset y points down the screen

    // A blurred shadow spreads into soft, partly transparent pixels; a clear colour casts nothing.
    s->layerShadow().blurRadius = 4;
    const Image soft = renderer.render(*s, {1, false, std::nullopt});
    EXPECT_GT(inkOf(soft, [](std::uint32_t px) { return (px >> 24) > 10 && (px >> 24) < 200; }).count, 200);
    s->layerShadow().color = Color::clear();
    EXPECT_EQ(inkOf(renderer.render(*s, {1, false, std::nullopt}), mostly(0)).count, 0);
}

// A sticker that shows only its text casts its shadow from the text's bitmap instead of a picture made of
// the whole sticker: the two ways look the same (a sticker that clips to its bounds, with text well inside
// them, goes the general way), blurred or sharp, stroked or not, at any scale. Only the faint far edge of a
// blur, where each way's picture ends, may differ by a level or two.
TEST(QtRendererText, AStickerCastsTheSameShadowFromItsTextAsFromAPictureOfItself) {
    const qt::QtRenderer renderer;
    struct Case {
        double radius, stroke, scale;
    };
    for (const Case c : {Case{0, 0, 1}, Case{4, -3, 2}, Case{9, 4, 3}, Case{2.5, 0, 2}}) {
        auto s = sticker("Sale\n50%", Rect::make(0, 0, 300, 240), 40);
        s->setCenter({170, 140});
        s->label().textColor = Color::rgb(0.9, 0.2, 0.1);
        s->label().strokeColor = Color::rgb(1, 0.9, 0);
        s->label().strokeWidth = c.stroke;
        s->layerShadow() =
            Shadow{.offset = {6, 9}, .blurRadius = c.radius, .color = Color::rgb(0, 0, 0.5), .opacity = 0.8};
        View root(Rect::make(0, 0, 340, 280));
        root.setBackgroundColor(Color::rgb(1, 1, 1));
        root.addSubview(s);
        const RenderOptions options{c.scale, false, std::nullopt};
        const Image fromText = renderer.render(root, options);
        s->setClipsToBounds(true);
        const Image fromPicture = renderer.render(root, options);
        ASSERT_EQ(fromText.pixels.size(), fromPicture.pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < fromText.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((fromText.pixels[i] >> shift) & 0xFF) -
                                                 static_cast<int>((fromPicture.pixels[i] >> shift) & 0xFF)));
        EXPECT_LE(worst, 2) << "radius " << c.radius << ", stroke " << c.stroke << ", scale " << c.scale;
    }
}

TEST(QtRendererText, ARotatedStickerTurnsItsText) {
    const qt::QtRenderer renderer;
    auto s = sticker("WIDE TEXT", Rect::make(0, 0, 300, 300), 36);
    const Ink flat = inkOf(renderer.render(*s, {1, false, std::nullopt}), opaqueInk);
    auto root = std::make_shared<View>(Rect::make(0, 0, 300, 300));
    s->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    root->addSubview(s);
    const Ink turned = inkOf(renderer.render(*root, {1, false, std::nullopt}), opaqueInk);
    EXPECT_GT(flat.maxX - flat.minX, 2 * (flat.maxY - flat.minY));
    EXPECT_GT(turned.maxY - turned.minY, 2 * (turned.maxX - turned.minX));
}

TEST(QtRendererPdf, OnePageOfThePageSizeShowingTheImage) {
    const qt::QtRenderer renderer;
    Image img = Image::filled(200, 100, kBlue);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            img.pixels[static_cast<size_t>(y) * 200 + x] = kRed;
    const auto pdf = renderer.onePagePdf(img, {150, 75});
    ASSERT_TRUE(pdf);
    ASSERT_GT(pdf->size(), 4u);
    EXPECT_EQ(std::string(pdf->begin(), pdf->begin() + 4), "%PDF");
    EXPECT_FALSE(renderer.onePagePdf(Image{}, {10, 10}));
    EXPECT_FALSE(renderer.onePagePdf(img, {0, 10}));

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path in = dir.filePath(QStringLiteral("page.pdf")).toStdString();
    ASSERT_TRUE(writeFileAtomically(in, *pdf));
    QProcess process;
    process.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), QString::fromStdString(in.string()),
                             dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    const auto png = readFile(dir.filePath(QStringLiteral("page.png")).toStdString());
    ASSERT_TRUE(png);
    const auto page = qt::QtImageCodec().decode(*png);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 150); // 72 dpi: one pixel per point
    EXPECT_EQ(page->height, 75);
    EXPECT_TRUE(near(page->pixel(30, 37), kBlue, 10));
    EXPECT_TRUE(near(page->pixel(120, 37), kRed, 10));
}

// Writes a banner for people to look at: a photo-like backdrop, a checkerboard, a rotated image and
// three styled labels.
TEST(QtRendererSample, WritesABannerToLookAt) {
    Image backdrop = Image::filled(540, 282, 0);
    for (int y = 0; y < 282; ++y)
        for (int x = 0; x < 540; ++x) {
            const auto r = static_cast<std::uint32_t>(40 + x * 150 / 540);
            const auto g = static_cast<std::uint32_t>(90 + y * 100 / 282);
            backdrop.pixels[static_cast<size_t>(y) * 540 + x] = 0xFF000000u | r << 16 | g << 8 | 200u;
        }
    auto root = std::make_shared<View>(Rect::make(0, 0, 400, 209.33333333333334));
    Image checker = Image::filled(20, 20, 0xFFFFFFFFu, 2.0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if ((x < 10) == (y < 10)) checker.pixels[static_cast<size_t>(y) * 20 + x] = 0xFFCCCCCCu;
    root->setPatternImage(std::make_shared<const Image>(std::move(checker)));
    auto back = std::make_shared<ImageView>(Rect::make(0, 0, 400, 209.33333333333334));
    back->setImage(std::make_shared<const Image>(std::move(backdrop)));
    back->setAlpha(0.9);
    root->addSubview(back);
    auto badge = std::make_shared<ImageView>(Rect::make(300, 120, 70, 70));
    badge->setImage(halves(64, 64));
    badge->setTransform(AffineTransform::makeRotation(0.4));
    badge->setBorderWidth(3);
    badge->setBorderColor(Color::rgb(1, 1, 1));
    root->addSubview(badge);

    auto title = sticker("SUMMER SALE", Rect::make(20, 0, 360, 110), 48);
    title->label().font.name = "Helvetica-Bold";
    title->label().textColor = Color::rgb(1, 0.84, 0.2);
    title->label().strokeColor = Color::rgb(0.55, 0.1, 0.05);
    title->label().strokeWidth = -5;
    title->label().underlineStyle = kUnderlineThick;
    title->label().alignment = kTextAlignCenter;
    title->layerShadow() =
        Shadow{.offset = {3, 5}, .blurRadius = 4, .color = Color::rgb(0, 0, 0), .opacity = 0.7};
    root->addSubview(title);

    auto sub =
        sticker("Everything must go — up to 70% off this weekend only", Rect::make(20, 95, 260, 80), 20);
    sub->label().textColor = Color::rgb(1, 1, 1);
    sub->label().textShadow = Shadow{.offset = {1, 2}, .blurRadius = 3, .color = Color::rgb(0, 0, 0, 0.8)};
    sub->label().underlineStyle = kUnderlineDouble;
    root->addSubview(sub);

    auto tag = sticker("shop now", Rect::make(250, 160, 140, 40), 22);
    tag->label().font.name = "Times-BoldItalic";
    tag->label().textColor = Color::rgb(1, 1, 1);
    tag->label().strokeColor = Color::rgb(0.1, 0.2, 0.7);
    tag->label().strokeWidth = 4;
    tag->label().alignment = kTextAlignRight;
    tag->setTransform(AffineTransform::makeRotation(-0.12));
    root->addSubview(tag);

    const qt::QtRenderer renderer;
    const Image img = renderer.render(*root, {3, false, Color::rgb(1, 1, 1)});
    EXPECT_EQ(img.width, 1200);
    EXPECT_EQ(img.height, 628);
    const auto png = qt::QtImageCodec().encodePng(img);
    ASSERT_TRUE(png);
    EXPECT_TRUE(
        writeFileAtomically(std::filesystem::path(PLAKIO_QT_TEST_OUTPUT_DIR) / "sample_banner.png", *png));
}

TEST(QtRendererCaches, ChangesToALabelOrAnImageShowAtOnce) {
    const qt::QtRenderer renderer;
    auto root = std::make_shared<View>(Rect::make(0, 0, 200, 100));
    auto s = sticker("Deal", Rect::make(0, 0, 200, 100), 40);
    s->label().textColor = Color::rgb(1, 0, 0);
    s->label().strokeColor = Color::rgb(0, 0, 1);
    s->label().strokeWidth = -3;
    root->addSubview(s);
    const Ink red = inkOf(renderer.render(*root, {2, false, std::nullopt}), mostly(16));
    ASSERT_GT(red.count, 100);

    s->label().textColor = Color::rgb(0, 1, 0);
    const Image green = renderer.render(*root, {2, false, std::nullopt});
    EXPECT_EQ(inkOf(green, mostly(16)).count, 0);
    EXPECT_GT(inkOf(green, mostly(8)).count, 100);

    s->setCenter({100.25, 57}); // half a pixel at scale 2 and then some
    const Ink moved = inkOf(renderer.render(*root, {2, false, std::nullopt}), mostly(8));
    EXPECT_NEAR(moved.minY, red.minY + 14, 1);

    s->label().text = "Deal of the day";
    EXPECT_GT(inkOf(renderer.render(*root, {2, false, std::nullopt}), opaqueInk).count,
              inkOf(green, opaqueInk).count);

    auto image = std::make_shared<ImageView>(Rect::make(0, 0, 200, 100));
    image->setImage(halves(800, 400));
    root->insertSubview(image, 0);
    EXPECT_TRUE(near(renderer.render(*root, {1, false, std::nullopt}).pixel(5, 5), kRed, 8));
    image->setImage(std::make_shared<const Image>(Image::filled(800, 400, kBlue)));
    EXPECT_TRUE(near(renderer.render(*root, {1, false, std::nullopt}).pixel(5, 5), kBlue, 8));
}

TEST(QtRendererPaint, PaintsOntoAHighDensityImageLikeTheLiveCanvas) {
    // The live canvas paints into an image of twice the pixels with a pixel ratio of 2.
    auto root = plain(Rect::make(0, 0, 50, 50), Color::rgb(1, 1, 1));
    auto s = sticker("HI", Rect::make(0, 0, 50, 50), 30);
    s->layerShadow() = Shadow{.offset = {4, 4}, .blurRadius = 1, .color = Color::rgb(0, 0, 1), .opacity = 1};
    root->addSubview(s);
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    canvas.fill(Qt::transparent);
    const qt::QtRenderer renderer;
    {
        QPainter painter(&canvas);
        renderer.paint(painter, *root);
    }
    const Image painted = qt::fromQImage(canvas, 2);
    const Image rendered = renderer.render(*root, {2, false, std::nullopt});
    ASSERT_EQ(painted.pixels.size(), rendered.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < painted.pixels.size(); ++i)
        if (!near(painted.pixels[i], rendered.pixels[i], 8)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inkOf(painted, mostly(0)).count, 20);
}

namespace {

// A label over white paper whose letters, outline and shadows cover more than any text bitmap the renderer
// keeps when drawn at scale 3: red letters, a blue outline, a crisp orange text shadow up and left, and
// the label's own green shadow, blurred, down and right.
std::shared_ptr<View> posterWithALargeLabel() {
    auto root = plain(Rect::make(0, 0, 1600, 1600), Color::rgb(1, 1, 1));
    auto s = sticker("HIHIHI\nHIHIHI\nHIHIHI", Rect::make(20, 20, 1560, 1560), 440);
    s->label().font.name = "Helvetica-Bold";
    s->label().textColor = Color::rgb(1, 0, 0);
    s->label().strokeColor = Color::rgb(0, 0, 1);
    s->label().strokeWidth = -6; // filled and outlined, 6 % of the size
    s->label().alignment = kTextAlignLeft;
    s->label().textShadow = Shadow{.offset = {-20, -20}, .blurRadius = 0, .color = Color::rgb(1, 0.6, 0)};
    s->layerShadow() =
        Shadow{.offset = {40, 40}, .blurRadius = 3, .color = Color::rgb(0, 0.8, 0), .opacity = 1.0};
    root->addSubview(s);
    return root;
}

bool orangeInk(std::uint32_t px) {
    return channel(px, 16) > 200 && channel(px, 8) > 110 && channel(px, 8) < 190 && channel(px, 0) < 60;
}

// Pixels of row `y` from the left up to the first red one that are not one of the poster's flat colours:
// each edge crossed blends over a pixel or two when drawn at the device's resolution, over several when
// a smaller picture was stretched.
int blendsBeforeTheLetter(const Image& img, int y) {
    auto pure = [](std::uint32_t px) {
        auto is = [](int v, int want) { return std::abs(v - want) < 40; };
        const int r = channel(px, 16), g = channel(px, 8), b = channel(px, 0);
        return (is(r, 255) && is(g, 255) && is(b, 255)) || (is(r, 0) && is(g, 0) && is(b, 255)) ||
               (is(r, 255) && is(g, 0) && is(b, 0)) || (is(r, 255) && is(g, 153) && is(b, 0));
    };
    int blends = 0, x = 0;
    for (; x < img.width && !mostly(16)(img.pixel(x, y)); ++x)
        blends += !pure(img.pixel(x, y));
    return x < img.width ? blends : -1;
}

} // namespace

TEST(QtRendererText, StrokeAndShadowsStaySharpInTheLargestExport) {
    const qt::QtRenderer renderer;
    const Image img = renderer.render(*posterWithALargeLabel(), {3, false, std::nullopt});
    ASSERT_EQ(img.width, 4800);
    ASSERT_EQ(img.height, 4800);
    // The top left corner at full resolution, kept for people to look at.
    qt::wrapImage(img)
        .copy(0, 0, 600, 600)
        .save(QString::fromStdString(
            (std::filesystem::path(PLAKIO_QT_TEST_OUTPUT_DIR) / "large_label_corner.png").string()));

    const Ink red = inkOf(img, mostly(16)), blue = inkOf(img, mostly(0)), green = inkOf(img, mostly(8));
    ASSERT_GT(red.count, 1'000'000) << "the letters";
    EXPECT_GT(blue.count, 300'000) << "the outline";
    EXPECT_LT(blue.minX, red.minX);
    EXPECT_GT(blue.maxY, red.maxY);
    // Together the outlined letters reach beyond 4096 x 4096 pixels.
    EXPECT_GT(static_cast<double>(blue.maxX - blue.minX) * (blue.maxY - blue.minY), 4096.0 * 4096.0);
    // The label's shadow falls 120 pixels right of and below the outlined letters.
    EXPECT_GT(green.count, 100'000);
    EXPECT_NEAR(green.maxX, blue.maxX + 120, 20);
    // The text shadow 60 pixels left of and above them.
    const Ink orange = inkOf(img, orangeInk);
    EXPECT_GT(orange.count, 20'000);
    EXPECT_NEAR(orange.minX, blue.minX - 60, 4);
    EXPECT_NEAR(orange.minY, blue.minY - 60, 4);

    // Across the left side of the first stem: paper, text shadow, outline, letter; three edges.
    const int y = red.minY + (red.maxY - red.minY) / 6;
    const int blends = blendsBeforeTheLetter(img, y);
    EXPECT_GE(blends, 0) << "the row reaches the letter";
    EXPECT_LE(blends, 6);
}

TEST(QtRendererText, AZoomedInLabelIsDrawnAtTheZoomNotEnlarged) {
    // The live canvas pinched to 10 times: the corner of the first letter fills the view.
    const auto root = posterWithALargeLabel();
    const qt::QtRenderer renderer;
    QImage canvas(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.scale(10, 10);
        renderer.paint(painter, *root);
    }
    const Image img = qt::fromQImage(canvas, 1);
    const Ink red = inkOf(img, mostly(16)), orange = inkOf(img, orangeInk);
    ASSERT_GT(red.count, 10'000);
    ASSERT_GT(orange.count, 10'000);
    const int blends = blendsBeforeTheLetter(img, (red.minY + 999) / 2);
    EXPECT_GE(blends, 0) << "the row reaches the letter";
    EXPECT_LE(blends, 6);
}

namespace {

// Draws `bands` `bandRows` at a time and counts the pixels that are not those of `whole`; a band that is
// missing or of the wrong size counts all of its rows.
int pixelsDifferingInBands(RenderedBands& bands, const Image& whole, int bandRows) {
    int differing = 0;
    for (int first = 0; first < whole.height; first += bandRows) {
        const int rows = std::min(bandRows, whole.height - first);
        const auto band = bands.band(first, rows);
        if (!band || band->width != whole.width || band->height != rows) {
            ADD_FAILURE() << "no band of " << rows << " rows from " << first;
            differing += rows * whole.width;
            continue;
        }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < whole.width; ++x)
                if (band->pixel(x, y) != whole.pixel(x, first + y)) ++differing;
    }
    return differing;
}

} // namespace

// A picture drawn band by band (as a large export is) has exactly the pixels of one drawn whole, whatever
// the tree holds: rotated and downscaled images, faded groups, clipping, text with strokes and blurred
// shadows, at a plain scale and at an exact pixel size. Every band also leaves the rest of the picture
// alone.
TEST(QtRendererBands, BandsHaveExactlyThePixelsOfTheWholePicture) {
    const qt::QtRenderer renderer;
    auto root = std::make_shared<View>(Rect::make(0, 0, 300, 200));
    root->setBackgroundColor(Color::rgb(0.9, 0.95, 1));
    root->setClipsToBounds(true);
    auto photo = std::make_shared<ImageView>(Rect::make(0, 0, 300, 200));
    photo->setImage(halves(900, 600)); // drawn smaller than it is
    root->addSubview(photo);
    auto logo = std::make_shared<ImageView>(Rect::make(0, 0, 90, 90));
    logo->setImage(halves(180, 180));
    logo->setCenter({150, 100});
    logo->setTransform(AffineTransform::makeRotation(15 * std::numbers::pi / 180));
    logo->layerShadow() =
        Shadow{.offset = {6, 9}, .blurRadius = 5, .color = Color::rgb(0, 0, 0), .opacity = 0.6};
    root->addSubview(logo);
    auto faded = plain(Rect::make(20, 120, 80, 70), Color::rgb(0, 0, 1));
    faded->addSubview(plain(Rect::make(10, 10, 40, 40), Color::rgb(1, 1, 0)));
    faded->setAlpha(0.5);
    root->addSubview(faded);
    auto text = sticker("BIG SALE", Rect::make(120, 130, 170, 60), 30);
    text->label().textColor = Color::rgb(1, 0, 0);
    text->label().strokeColor = Color::rgb(0, 0, 0, 0.5);
    text->label().strokeWidth = -4; // filled and outlined
    text->label().textShadow = Shadow{.offset = {3, 4}, .blurRadius = 3, .color = Color::rgb(0, 0, 0)};
    text->setTransform(AffineTransform::makeRotation(-0.2));
    root->addSubview(text);

    struct Case {
        const char* what;
        RenderOptions options;
        int bandRows;
    };
    RenderOptions atScale3;
    atScale3.scale = 3;
    RenderOptions exact;
    exact.pixelWidth = 611;
    exact.pixelHeight = 407;
    RenderOptions onColor;
    onColor.scale = 2;
    onColor.background = Color::rgb(0, 0.5, 0);
    const Case cases[] = {{"scale 3, bands of 64 rows", atScale3, 64},
                          {"scale 3, bands of one row", atScale3, 1},
                          {"exact pixels, bands of 100 rows", exact, 100},
                          {"scale 2 on a background, bands of 48 rows", onColor, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image whole = renderer.render(*root, c.options);
        ASSERT_FALSE(whole.isNull());
        RenderedBands bands(*root, renderer, c.options);
        ASSERT_EQ(bands.width(), whole.width);
        ASSERT_EQ(bands.height(), whole.height);
        EXPECT_EQ(pixelsDifferingInBands(bands, whole, c.bandRows), 0);
    }
}

namespace {

// Opaque, every row and column different.
ImageRef ramp(int w, int h) {
    Image img = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | std::uint32_t(x * 255 / w) << 16 |
                                                          std::uint32_t(y * 255 / h) << 8 | ((x ^ y) & 0xFF);
    return std::make_shared<const Image>(std::move(img));
}

// A picture decoded as it is drawn, over an image: every row it was not asked for holds magenta, so a
// drawing that reads one shows it. It can be told to fail.
class StrictLazyPicture final : public LazyPicture {
  public:
    explicit StrictLazyPicture(ImageRef source) : source_(std::move(source)), pixels_(source_->pixels.size()) {}
    int width() const override { return source_->width; }
    int height() const override { return source_->height; }
    const std::uint32_t* pixels() const override { return pixels_.data(); }
    bool prepareRows(int first, int last) override {
        ++asked;
        if (failing) return false;
        const auto w = static_cast<std::size_t>(width());
        std::fill(pixels_.begin(), pixels_.end(), 0xFFFF00FFu);
        std::copy(source_->pixels.begin() + first * w, source_->pixels.begin() + last * w, pixels_.begin() + first * w);
        return true;
    }
    bool failing = false;
    int asked = 0;

  private:
    ImageRef source_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace

// Pictures decoded as the bands need their rows give the pixels of the same pictures held whole: drawn
// straight, turned and shadowed (offscreen), reduced (from a smooth copy made once), at a plain scale and
// at an exact size. A picture that cannot be decoded fails the band instead of leaving a hole in it.
TEST(QtRendererBands, PicturesDecodedAsDrawnGiveThePixelsOfWholeImages) {
    const qt::QtRenderer renderer;
    const ImageRef photoImage = ramp(900, 600), logoImage = ramp(180, 180);
    auto tree = [&](bool lazy, std::shared_ptr<StrictLazyPicture>* lazyPhoto) {
        auto root = std::make_shared<View>(Rect::make(0, 0, 300, 200));
        root->setBackgroundColor(Color::rgb(0.9, 0.95, 1));
        root->setClipsToBounds(true);
        auto photo = std::make_shared<ImageView>(Rect::make(0, 0, 300, 200));
        auto logo = std::make_shared<ImageView>(Rect::make(0, 0, 90, 90));
        logo->setCenter({150, 100});
        logo->setTransform(AffineTransform::makeRotation(15 * std::numbers::pi / 180));
        logo->layerShadow() =
            Shadow{.offset = {6, 9}, .blurRadius = 5, .color = Color::rgb(0, 0, 0), .opacity = 0.6};
        if (lazy) {
            auto p = std::make_shared<StrictLazyPicture>(photoImage);
            photo->setLazyPicture(p);
            logo->setLazyPicture(std::make_shared<StrictLazyPicture>(logoImage));
            if (lazyPhoto) *lazyPhoto = p;
        } else {
            photo->setImage(photoImage);
            logo->setImage(logoImage);
        }
        root->addSubview(photo);
        root->addSubview(logo);
        return root;
    };
    struct Case {
        const char* what;
        RenderOptions options;
        int bandRows;
    };
    RenderOptions atScale3, atScale2;
    atScale3.scale = 3; // the photo at its own pixels
    atScale2.scale = 2; // the photo reduced
    RenderOptions exact;
    exact.pixelWidth = 611;
    exact.pixelHeight = 407;
    const Case cases[] = {{"scale 3, bands of 64 rows", atScale3, 64},
                          {"scale 3, bands of one row", atScale3, 1},
                          {"exact pixels, bands of 100 rows", exact, 100},
                          {"scale 2, bands of 48 rows", atScale2, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wholeTree = tree(false, nullptr);
        const Image whole = renderer.render(*wholeTree, c.options);
        ASSERT_FALSE(whole.isNull());
        const auto lazyTree = tree(true, nullptr);
        RenderedBands bands(*lazyTree, renderer, c.options);
        EXPECT_EQ(pixelsDifferingInBands(bands, whole, c.bandRows), 0);
    }
    std::shared_ptr<StrictLazyPicture> photo;
    const auto failing = tree(true, &photo);
    photo->failing = true;
    RenderedBands bands(*failing, renderer, atScale3);
    EXPECT_FALSE(bands.band(0, 64));
    EXPECT_GT(photo->asked, 0);
    EXPECT_TRUE(renderer.render(*failing, atScale3).isNull());
}

TEST(QtRendererBands, OnlyAnOpaqueBackgroundOverWholePixelsIsKnownOpaque) {
    const qt::QtRenderer renderer;
    struct Case {
        const char* what;
        std::optional<Color> background;
        double width;
        double scale;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque canvas colour", Color::rgb(1, 1, 1), 300, 2, true},
        {"clear canvas", Color::clear(), 300, 2, false},
        {"no background", std::nullopt, 300, 2, false},
        {"half-transparent canvas colour", Color::rgb(1, 1, 1, 0.5), 300, 2, false},
        {"an edge inside a pixel", Color::rgb(1, 1, 1), 300.25, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View root(Rect::make(0, 0, c.width, 100));
        if (c.background) root.setBackgroundColor(*c.background);
        RenderOptions options;
        options.scale = c.scale;
        RenderedBands bands(root, renderer, options);
        EXPECT_EQ(bands.knownOpaque(), c.opaque);
        const auto all = bands.band(0, bands.height());
        ASSERT_TRUE(all);
        if (c.opaque) {
            EXPECT_TRUE(isOpaque(*all));
        }
    }
}
