// One design re-laid onto canvases of other sizes: where each layer goes, which wallpaper it stands on,
// how labels keep inside the canvas and clear of each other, and what stays as it was.
#include "relayout/relayout.h"

#include "content/resource_lookup.h"
#include "platform/files.h"
#include "platform/testing/fake_graphics.h"
#include "relayout/anchor.h"
#include "relayout/target_sizes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace plakio;
using namespace plakio::relayout;
using namespace plakio::storage;
using plakio::testsupport::TempDir;

namespace {

// The square design is drawn at scale 2: 1080 pixels are 540 points.
constexpr double kScale = 2;

// Each format's wallpaper 7 is one flat colour of its own, so a test can tell which one a layer shows.
struct Artwork {
    // A catalogue name with its format's full pixel size and the one colour its picture is filled
    // with.
    const char* name;
    int width, height;
    std::uint32_t color;
};
constexpr Artwork kArtwork[] = {
    {"wp_7", 1080, 1080, 0xFF110000u},
    {"wp1200x900_7", 1200, 900, 0xFF220000u},
    {"wp1200x628_7", 1200, 628, 0xFF330000u},
    {"wp1200x444_7", 1200, 444, 0xFF440000u},
};

// Gives 0 for any name not in the table. No entry's colour is 0, so a wrong name fails the pixel
// comparison.
std::uint32_t artworkColor(const std::string& name) {
    for (const Artwork& a : kArtwork)
        if (name == a.name) return a.color;
    return 0;
}

struct Fixture {
    TempDir dir;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeTextMeasurer measurer;
    // Resources are looked up in the fixture's temporary folder, where the constructor writes one
    // JPEG for each table entry.
    content::BundleResources resources{dir.path};

    Fixture() {
        for (const Artwork& a : kArtwork) {
            // A quarter of the size, in the same proportions: enough to tell them apart and place them.
            const auto bytes = codec.encodeJpeg(Image::filled(a.width / 4, a.height / 4, a.color), 1);
            // Each file is named after its artwork, which is how a test links a shown pixel colour
            // back to an artwork name.
            writeFileAtomically(dir.path / (std::string(a.name) + ".jpg"), *bytes);
        }
    }
    RelaidCanvas relay(const DrawingCanvas& canvas, PixelSize target, double scale = kScale,
                       bool withResources = true) {
        // With withResources false no resources are passed, so catalogue artwork cannot be found.
        return relayCanvas(canvas, scale, target, {codec, measurer, withResources ? &resources : nullptr});
    }
};

// Builds a canvas in points. add inserts at the front of layers, so the last layer added comes
// first, while its view is appended to the container's subviews.
struct Design {
    DrawingCanvas canvas;
    explicit Design(Size points = {540, 540}) : canvas(DrawingCanvas::withSize(points)) {}

    LayerRef add(const std::string& id, const char* kind, Rect frame, std::uint32_t color = 0xFF00FF00u) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = id;
        layer->layerName = kind;
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(std::make_shared<const Image>(Image::filled(8, 8, color)));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.insert(canvas.layers.begin(), layer);
        return layer;
    }

    LayerRef wallpaper(const std::string& artworkName) {
        auto layer =
            add("WALL", kLayerWallpaper, Rect{{0, 0}, canvas.layersView->bounds().size}, 0xFF0000FFu);
        layer->artworkName = artworkName;
        return layer;
    }

    // A text layer whose label is laid out in the font as given, `width` wide, around `center`.
    std::shared_ptr<TextStickerView> label(const std::string& id, const std::string& text, double fontSize,
                                           double width, Point center, double lines = 1) {
        // The layer starts with a 10-point-high frame; its view is resized to the label's bounds
        // further down.
        auto layer = add(id, kLayerText, Rect::make(0, 0, width, 10));
        auto sticker = std::make_shared<TextStickerView>();
        // Height for `lines` lines at 1.2 times the font size, plus 0.2 of it, rounded up: 40
        // points on 2 lines gives ceil(96 + 8) = 104.
        const double height = std::ceil(lines * fontSize * 1.2 + fontSize * 0.2);
        // The sticker is 20 points larger than the label each way, with the label centred in it.
        sticker->setBounds(Rect::make(0, 0, width + 20, height + 20));
        sticker->setCenter(center);
        sticker->label().setBounds(Rect::make(0, 0, width, height));
        sticker->label().setCenter(sticker->bounds().center());
        sticker->label().text = text;
        sticker->label().font = Font{"Helvetica", fontSize};
        auto view = layer->imageView.lock();
        // The text layer's view shows no image; it only mirrors the label's size and centre.
        view->setImage(nullptr);
        view->setBounds(sticker->label().bounds());
        view->setCenter(center);
        canvas.layersView->addSubview(sticker);
        // Labels, like layers, are kept front first.
        canvas.labels.insert(canvas.labels.begin(), sticker);
        layer->label = sticker;
        return sticker;
    }
};

LayerRef layerNamed(const DrawingCanvas& canvas, const std::string& id) {
    for (const auto& layer : canvas.layers)
        if (layer->layerID == id) return layer;
    return nullptr;
}

Rect frameOf(const DrawingCanvas& canvas, const std::string& id) {
    return layerNamed(canvas, id)->imageView.lock()->frame();
}

Rect labelBoxOf(const DrawingCanvas& canvas, const std::string& id) {
    const auto sticker = layerNamed(canvas, id)->label.lock();
    const Size size = sticker->label().bounds().size;
    // The label's box in canvas coordinates: its bounds centred on the origin, passed through the
    // sticker's transform, then moved to the sticker's centre. The label's size is used, not the
    // sticker's larger one.
    Rect r = sticker->transform().apply(Rect{{-size.width / 2, -size.height / 2}, size});
    r.origin.translate_by(sticker->center().x, sticker->center().y);
    return r;
}

// Pixels to points: 1200 x 444 at scale 2 is 600 x 222.
Size pointsOf(PixelSize size, double scale = kScale) {
    return {static_cast<double>(size.width) / scale, static_cast<double>(size.height) / scale};
}

// Six nine-letter words and five spaces: 59 characters.
constexpr const char* kSixWords = "ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI";

// The three formats other than the square.
constexpr PixelSize kOtherFormats[] = {{1200, 900}, {1200, 628}, {1200, 444}};

// Where the anchored point of a span lies, as a fraction of the side.
double anchoredFraction(Anchor anchor, double start, double end, double extent) {
    // Start takes the span's start, End its end and Middle its midpoint, each divided by the
    // side's extent.
    switch (anchor) {
    case Anchor::Start:
        return start / extent;
    case Anchor::End:
        return end / extent;
    case Anchor::Middle:
        break;
    }
    return (start + end) / 2 / extent;
}

} // namespace

TEST(RelayoutTest, EveryLayerKeepsItsAnchorInEachOtherFormatScaledByTheSmallerRatio) {
    // A 100-point logo in each of the nine regions of the square canvas (540 points).
    struct Region {
        const char* name;
        Point center;
        Anchor horizontal, vertical;
    };
    const Region regions[] = {
        {"top left", {70, 60}, Anchor::Start, Anchor::Start},
        {"top centre", {270, 60}, Anchor::Middle, Anchor::Start},
        {"top right", {480, 60}, Anchor::End, Anchor::Start},
        {"middle left", {70, 260}, Anchor::Start, Anchor::Middle},
        {"centre", {280, 270}, Anchor::Middle, Anchor::Middle},
        {"middle right", {480, 290}, Anchor::End, Anchor::Middle},
        {"bottom left", {60, 480}, Anchor::Start, Anchor::End},
        {"bottom centre", {250, 470}, Anchor::Middle, Anchor::End},
        {"bottom right", {470, 480}, Anchor::End, Anchor::End},
    };
    // The three other formats plus a tall size, 600 x 1800, which is 300 x 900 points.
    const PixelSize targets[] = {{1200, 900}, {1200, 628}, {1200, 444}, {600, 1800}};
    Fixture f;
    for (const Region& region : regions) {
        Design design;
        // Each logo is 100 x 80, centred on its region's point.
        design.add("LOGO", kLayerBrand, Rect::make(region.center.x - 50, region.center.y - 40, 100, 80));
        const Rect before = frameOf(design.canvas, "LOGO");
        for (const PixelSize target : targets) {
            const Size to = pointsOf(target);
            // The smaller of the two side ratios: 1200 x 444 is 600 x 222 points, so k = min(600 /
            // 540, 222 / 540) = 222 / 540.
            const double k = std::min(to.width / 540, to.height / 540);
            const Rect after = frameOf(f.relay(design.canvas, target).canvas, "LOGO");
            const std::string what = std::string(region.name) + " into " + sizeSuffix(target);
            EXPECT_NEAR(after.size.width, 100 * k, 1e-9) << what;
            EXPECT_NEAR(after.size.height, 80 * k, 1e-9) << what;
            // The anchored point sits at the same fraction of each side before and after, within
            // 1e-9.
            EXPECT_NEAR(anchoredFraction(region.horizontal, after.minX(), after.maxX(), to.width),
                        anchoredFraction(region.horizontal, before.minX(), before.maxX(), 540), 1e-9)
                << what;
            EXPECT_NEAR(anchoredFraction(region.vertical, after.minY(), after.maxY(), to.height),
                        anchoredFraction(region.vertical, before.minY(), before.maxY(), 540), 1e-9)
                << what;
            EXPECT_TRUE(isInside(after, to)) << what;
        }
        // The source canvas must be unchanged after all four relays.
        EXPECT_EQ(frameOf(design.canvas, "LOGO"), before) << "the original is not touched";
    }
}

TEST(RelayoutTest, ARecordedWallpaperBecomesTheSameWallpaperOfTheTargetFormat) {
    Fixture f;
    Design design;
    const auto wall = design.wallpaper("wp_7");
    design.add("LOGO", kLayerBrand, Rect::make(20, 20, 100, 100));
    struct Case {
        PixelSize target;
        const char* expected;
    };
    // Per the cases, 1100 x 420 takes the 1200 x 444 wallpaper and 900 x 1000 the square one.
    const Case cases[] = {
        {{1200, 900}, "wp1200x900_7"}, {{1200, 628}, "wp1200x628_7"}, {{1200, 444}, "wp1200x444_7"},
        {{1100, 420}, "wp1200x444_7"}, // a custom size takes the nearest format's
        {{900, 1000}, "wp_7"},
    };
    for (const Case& c : cases) {
        const RelaidCanvas relaid = f.relay(design.canvas, c.target);
        const auto layer = layerNamed(relaid.canvas, "WALL");
        const auto view = layer->imageView.lock();
        EXPECT_EQ(layer->artworkName, c.expected) << sizeSuffix(c.target);
        ASSERT_TRUE(view->image());
        // The pixel colour shows that the picture itself was swapped, not just the recorded name.
        EXPECT_EQ(view->image()->pixel(0, 0), artworkColor(c.expected)) << sizeSuffix(c.target);
        const Size to = pointsOf(c.target);
        const Rect frame = view->frame();
        // Reaching every edge and centred on the canvas: the new wallpaper covers it, allowing for
        // rounding.
        EXPECT_LE(frame.minX(), 1e-6) << sizeSuffix(c.target);
        EXPECT_LE(frame.minY(), 1e-6);
        EXPECT_GE(frame.maxX(), to.width - 1e-6);
        EXPECT_GE(frame.maxY(), to.height - 1e-6);
        EXPECT_NEAR(frame.midX(), to.width / 2, 1e-6);
        EXPECT_NEAR(frame.midY(), to.height / 2, 1e-6);
        // No notes when the catalogue artwork was found.
        EXPECT_TRUE(relaid.notes.empty());
    }
    EXPECT_EQ(wall->artworkName, "wp_7") << "the original keeps its own";
}

TEST(RelayoutTest, AWallpaperOrPhotoOfUnknownSourceIsScaledToCoverAndCentred) {
    struct Case {
        const char* name;
        const char* kind;
        const char* artworkName;
        bool withResources;
        bool expectNote;
    };
    // Only the last case, where the catalogue's artwork is unavailable, is expected to add a note.
    const Case cases[] = {
        {"no record", kLayerWallpaper, "", true, false},
        {"a photo under everything", kLayerExtra, "", true, false},
        {"a record naming no catalogue wallpaper", kLayerWallpaper, "brandDesign12", true, false},
        {"the catalogue's artwork missing", kLayerWallpaper, "wp_7", false, true},
    };
    Fixture f;
    for (const Case& c : cases) {
        Design design;
        auto layer = design.add("WALL", c.kind, Rect::make(0, 0, 540, 540), 0xFF123456u);
        layer->artworkName = c.artworkName;
        const ImageRef before = layer->imageView.lock()->image();
        // 1200 x 444 is 600 x 222 points: the square grows to 600 x 600 and is cut above and below.
        const RelaidCanvas relaid = f.relay(design.canvas, {1200, 444}, kScale, c.withResources);
        const auto view = layerNamed(relaid.canvas, "WALL")->imageView.lock();
        // The layer keeps its own picture, the very same image object.
        EXPECT_EQ(view->image(), before) << c.name;
        const Rect frame = view->frame();
        EXPECT_NEAR(frame.minX(), 0, 1e-9) << c.name;
        // (222 - 600) / 2 = -189: equal amounts cut off above and below.
        EXPECT_NEAR(frame.minY(), -189, 1e-9) << c.name;
        EXPECT_NEAR(frame.size.width, 600, 1e-9) << c.name;
        EXPECT_NEAR(frame.size.height, 600, 1e-9) << c.name;
        EXPECT_EQ(relaid.notes.empty(), !c.expectNote) << c.name;
    }
}

TEST(RelayoutTest, TurningOrderVisibilityOpacityAndStylingStay) {
    Fixture f;
    Design design;
    design.wallpaper("wp_7");
    const auto logo = design.add("LOGO", kLayerBrand, Rect::make(300, 300, 120, 60));
    auto logoView = logo->imageView.lock();
    logoView->setTransform(AffineTransform::makeRotation(std::numbers::pi / 6));
    logoView->setAlpha(0.4);
    // Alpha 0.4 and transparency 60 are set separately, and each is expected back unchanged.
    logo->transparency = 60;
    const auto hidden = design.add("HIDDEN", kLayerBrand, Rect::make(40, 300, 60, 60));
    hidden->visible = false;
    hidden->imageView.lock()->setHidden(true);
    auto sticker = design.label("TEXT", "BIG SALE", 40, 200, {270, 100});
    sticker->setTransform(AffineTransform::makeRotation(-std::numbers::pi / 12));
    sticker->label().textColor = Color::rgb(1, 0, 0, 1);
    sticker->label().strokeColor = Color::rgb(0, 0, 1, 1);
    sticker->label().alignment = kTextAlignRight;
    sticker->layerShadow().offset = {4, 6};

    for (const PixelSize target : kOtherFormats) {
        const DrawingCanvas relaid = f.relay(design.canvas, target).canvas;
        std::vector<std::string> order;
        for (const auto& layer : relaid.layers)
            order.push_back(layer->layerID);
        // Layer order stays front first: the label, added last, comes first.
        EXPECT_EQ(order, (std::vector<std::string>{"TEXT", "HIDDEN", "LOGO", "WALL"}));
        const auto view = layerNamed(relaid, "LOGO")->imageView.lock();
        EXPECT_NEAR(view->transform().rotationAngle(), std::numbers::pi / 6, 1e-9);
        EXPECT_DOUBLE_EQ(view->alpha(), 0.4);
        EXPECT_EQ(layerNamed(relaid, "LOGO")->transparency, 60);
        EXPECT_FALSE(layerNamed(relaid, "HIDDEN")->visible);
        EXPECT_TRUE(layerNamed(relaid, "HIDDEN")->imageView.lock()->isHidden());
        const auto label = layerNamed(relaid, "TEXT")->label.lock();
        EXPECT_NEAR(label->transform().rotationAngle(), -std::numbers::pi / 12, 1e-9);
        EXPECT_EQ(label->label().text, "BIG SALE");
        EXPECT_EQ(stringFromColor(label->label().textColor), "#FF0000");
        EXPECT_EQ(label->label().alignment, kTextAlignRight);
        // Font size and shadow offset scale by the same smaller ratio as the frames.
        const double k = std::min(pointsOf(target).width / 540, pointsOf(target).height / 540);
        EXPECT_NEAR(label->label().font.pointSize, 40 * k, 1e-9);
        EXPECT_NEAR(label->layerShadow().offset.height, 6 * k, 1e-9);
        // The text layer's image view follows its label.
        const auto textView = layerNamed(relaid, "TEXT")->imageView.lock();
        EXPECT_EQ(textView->center(), label->center());
        EXPECT_EQ(textView->bounds().size, label->label().bounds().size);
        // The container holds each label directly in front of its layer, as before.
        const auto& views = relaid.layersView->subviews();
        // Five subviews in the order added: wallpaper, logo and hidden logo, then the text layer's
        // view and its label.
        ASSERT_EQ(views.size(), 5u);
        EXPECT_EQ(views[3].get(), textView.get());
        EXPECT_EQ(views[4].get(), label.get());
    }
}

TEST(RelayoutTest, ALabelThatWouldLeaveTheCanvasWrapsNarrowerThenShrinks) {
    // A 1200 x 444 design (600 x 222 points) whose labels hang over both sides, into the square format
    // (540 points): scaled by 0.9 they are still wider than the canvas.
    Fixture f;
    // 600 x 222 points into 540 x 540: k = min(540 / 600, 540 / 222) = 0.9.
    Design design({600, 222});
    // 59 characters at 40 points (20 each) on two lines of 32; at 36 points and 518 wide, three lines.
    design.label("WORDS", kSixWords, 40, 640, {300, 60}, 2);
    // One word of 34 characters: it cannot wrap, so it shrinks.
    design.label("WORD", "SUPERCALIFRAGILISTICEXPIALIDOCIOUS", 40, 700, {300, 180});
    const RelaidCanvas relaid = f.relay(design.canvas, {1080, 1080});
    const Size to = pointsOf({1080, 1080});

    const auto words = layerNamed(relaid.canvas, "WORDS")->label.lock();
    // 40 x 0.9 = 36: the wrapped label keeps the scaled size.
    EXPECT_DOUBLE_EQ(words->label().font.pointSize, 36) << "wrapped, not shrunk";
    EXPECT_LE(words->label().bounds().size.width, 540);
    // ceil(3 x 36 x 1.2 + 36 x 0.2) = ceil(136.8) = 137.
    EXPECT_EQ(words->label().bounds().size.height, std::ceil(3 * 36 * 1.2 + 36 * 0.2)) << "three lines";
    EXPECT_TRUE(isInside(labelBoxOf(relaid.canvas, "WORDS"), to));

    const auto word = layerNamed(relaid.canvas, "WORD")->label.lock();
    // A single word cannot wrap, so its size drops below 36 until it fits the 540-point width.
    EXPECT_LT(word->label().font.pointSize, 36) << "shrunk below the scaled size";
    // One line at 1.2 + 0.2 = 1.4 times the font size, rounded up.
    EXPECT_EQ(word->label().bounds().size.height, std::ceil(word->label().font.pointSize * 1.4))
        << "one line";
    EXPECT_TRUE(isInside(labelBoxOf(relaid.canvas, "WORD"), to));
    EXPECT_TRUE(relaid.notes.empty());
}

TEST(RelayoutTest, ALabelShrinksRatherThanWrapIntoALabelItWasClearOf) {
    // Into 1080 x 400 both sides scale by 0.9. The upper label hangs over the sides, and wrapped to fit
    // it would take a third line and reach down into the lower one: it shrinks instead.
    Fixture f;
    Design design({600, 222});
    design.label("UPPER", kSixWords, 40, 640, {300, 60}, 2);
    // UPPER's 104-point-high label centred at 60 ends at 112; LOWER's 56-point label centred at
    // 150 starts at 122, so they are clear to begin with.
    design.label("LOWER", "SALE", 40, 200, {300, 150});
    ASSERT_FALSE(overlap(labelBoxOf(design.canvas, "UPPER"), labelBoxOf(design.canvas, "LOWER")));
    for (const bool upperInFront : {true, false}) {
        // The second pass swaps the first two entries of layers, so both orders of the two labels'
        // layers are checked.
        if (!upperInFront) std::swap(design.canvas.layers[0], design.canvas.layers[1]);
        const RelaidCanvas relaid = f.relay(design.canvas, {1080, 400});
        const Rect upper = labelBoxOf(relaid.canvas, "UPPER"), lower = labelBoxOf(relaid.canvas, "LOWER");
        EXPECT_FALSE(overlap(upper, lower)) << upperInFront;
        EXPECT_TRUE(isInside(upper, pointsOf({1080, 400})));
        EXPECT_LT(layerNamed(relaid.canvas, "UPPER")->label.lock()->label().font.pointSize, 36);
        EXPECT_DOUBLE_EQ(layerNamed(relaid.canvas, "LOWER")->label.lock()->label().font.pointSize, 36)
            << "the label that fitted is left as scaled";
    }
}

TEST(RelayoutTest, ALayerLargerThanTheNewCanvasIsShrunkToFit) {
    Fixture f;
    Design design({600, 222});
    // A banner strip across the whole width, not a background: it does not reach the top or bottom.
    design.add("STRIP", kLayerBrand, Rect::make(-20, 80, 640, 60));
    const Rect after = frameOf(f.relay(design.canvas, {1080, 1080}).canvas, "STRIP");
    // Scaling by 0.9 alone would leave it 576 wide, so it shrinks by 540 / 640 instead, taking the
    // height from 60 to 50.625.
    EXPECT_NEAR(after.size.width, 540, 1e-9);
    EXPECT_NEAR(after.size.height, 60 * 540.0 / 640, 1e-9);
}

TEST(RelayoutTest, CatalogueWallpapersAreNamedForTheNearestFormat) {
    struct Case {
        const char* name;
        PixelSize target;
        std::optional<std::string> expected;
    };
    // A name keeps its number and takes the prefix of the format nearest the target: 4800 x 200 is
    // expected to map to 1200 x 444, and 200 x 4800 to the square.
    const Case cases[] = {
        {"wp_7", {1200, 628}, "wp1200x628_7"},
        {"wp1200x444_70", {1080, 1080}, "wp_70"},
        {"wp1200x900_1", {1200, 444}, "wp1200x444_1"},
        {"wp1200x628_3", {4800, 200}, "wp1200x444_3"},
        {"wp1200x628_3", {200, 4800}, "wp_3"},
        {"brandDesign12", {1200, 628}, std::nullopt},
        {"wp_", {1200, 628}, std::nullopt},
        {"wp_7a", {1200, 628}, std::nullopt},
        {"wp1200x999_7", {1200, 628}, std::nullopt},
        {"", {1200, 628}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wallpaperForSize(c.name, c.target), c.expected) << c.name;
}
