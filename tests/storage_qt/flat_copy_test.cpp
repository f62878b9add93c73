// "flat.png" through the real renderer and codec: the project's pixel size at every screen scale, the
// canvas colour, hidden layers left out and labels drawn.
#include "real_graphics.h"
#include "storage/drawing_folder.h"
#include "../storage/storage_test_support.h"

#include <gtest/gtest.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

using Services = testsupport::RealGraphics;

// Adds a layer whose 16 x 16 solid image is drawn into `frame`. `visible` is set on the layer and,
// inverted, on the view's hidden flag. The layer goes to the front of canvas.layers while its view
// is appended on top.
LayerRef addLayer(DrawingCanvas& canvas, const std::string& id, Rect frame, std::uint32_t argb, bool visible) {
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = id;
    layer->layerName = kLayerBrand;
    layer->visible = visible;
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(std::make_shared<Image>(Image::filled(16, 16, argb)));
    view->setHidden(!visible);
    canvas.layersView->addSubview(view);
    layer->imageView = view;
    canvas.layers.insert(canvas.layers.begin(), layer);
    return layer;
}

// Reads and decodes the folder's flat.png. A missing file or one that does not decode records a
// failure and returns an empty Image, so the size checks that follow fail instead of reading
// pixels.
Image flatOf(Services& s, const fs::path& folder) {
    auto bytes = readFile(folder / "flat.png");
    EXPECT_TRUE(bytes);
    auto image = s.codec.decode(*bytes);
    EXPECT_TRUE(image);
    return image ? *image : Image{};
}

} // namespace

TEST(FlatCopyTest, HasTheProjectsPixelSizeAndLeavesHiddenLayersOut) {
    // Points are 1080 / scale, which is 540 at scale 2 and 360 at scale 3, so each save should
    // give a 1080 x 1080 flat copy.
    for (double scale : {2.0, 3.0}) {
        TempDir dir;
        Services s;
        const double points = 1080 / scale;
        DrawingCanvas canvas = DrawingCanvas::withSize({points, points});
        canvas.setCanvasColor(Color::rgb(0, 1, 0));
        addLayer(canvas, "RED", Rect::make(0, 0, points / 2, points / 2), 0xFFFF0000u, true);
        addLayer(canvas, "BLUE", Rect::make(points / 2, points / 2, points / 2, points / 2), 0xFF0000FFu, false);
        ASSERT_TRUE(s.format(scale).saveDrawingToDirectory(dir.path / "drawings" / "P", canvas, true));
        const Image flat = flatOf(s, dir.path / "drawings" / "P");
        ASSERT_EQ(flat.width, 1080) << scale;
        ASSERT_EQ(flat.height, 1080) << scale;
        // (100, 100) lies in the red top-left quarter. (1000, 1000) lies in the bottom-right
        // quarter where the hidden blue layer sits. (1000, 100) lies in a quarter no layer covers.
        EXPECT_EQ(flat.pixel(100, 100), 0xFFFF0000u) << "visible layer";
        EXPECT_EQ(flat.pixel(1000, 1000), 0xFF00FF00u) << "the hidden layer is absent: canvas colour shows";
        EXPECT_EQ(flat.pixel(1000, 100), 0xFF00FF00u);
    }
}

TEST(FlatCopyTest, ATransparentCanvasStaysTransparentAndLabelsAreDrawn) {
    TempDir dir;
    Services s;
    // 600 x 314 points at scale 2 make the 1200 x 628 flat copy checked below.
    DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
    canvas.setCanvasColor(Color::clear());
    // The layer's own image is fully transparent, so any ink in its area comes from the label.
    auto layer = addLayer(canvas, "TEXT", Rect::make(100, 100, 400, 114), 0x00000000u, true);
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 400, 114));
    sticker->setCenter(layer->imageView.lock()->center());
    layer->label = sticker;
    LabelView& label = sticker->label();
    label.text = "BIG SALE";
    label.font = {"Helvetica-Bold", 64};
    label.textColor = Color::rgb(1, 0.8, 0);
    label.strokeColor = Color::rgb(0.1, 0.1, 0.4);
    label.strokeWidth = -4;
    label.underlineStyle = kUnderlineThick;
    label.alignment = kTextAlignCenter;
    sticker->layerShadow() =
        Shadow{.offset = {3, 4}, .blurRadius = 5, .color = Color::rgb(0, 0, 0), .opacity = 0.6};
    canvas.labels.push_back(sticker);
    canvas.layersView->addSubview(sticker);
    ASSERT_TRUE(s.format(2).saveDrawingToDirectory(dir.path / "drawings" / "P", canvas, true));
    const Image flat = flatOf(s, dir.path / "drawings" / "P");
    ASSERT_EQ(flat.width, 1200);
    ASSERT_EQ(flat.height, 628);
    EXPECT_EQ(flat.alphaAt(5, 5), 0) << "no canvas colour: the corner is transparent";
    // The layer frame, 100..500 by 100..214 points, covers pixels 200..1000 by 200..428 at scale
    // 2. Of those 182,400 pixels, more than 20,000 must be nearly opaque.
    int inked = 0;
    for (int y = 200; y < 428; ++y)
        for (int x = 200; x < 1000; ++x) inked += flat.alphaAt(x, y) > 200;
    EXPECT_GT(inked, 20000) << "the label's letters are in the flat copy";
    // Kept for people to look at.
    std::error_code ec;
    // Errors land in `ec` and are not checked, so the test passes whether or not the copy is
    // written.
    fs::copy_file(dir.path / "drawings" / "P" / "flat.png", fs::path(PLAKIO_STORAGE_QT_OUTPUT_DIR) / "label-flat.png",
                  fs::copy_options::overwrite_existing, ec);
}

TEST(FlatCopyTest, AFontThatIsNotInstalledIsDrawnInAStandInAndKeepsItsNameThroughSaves) {
    TempDir dir;
    Services s;
    const fs::path folder = dir.path / "drawings" / "P";
    const std::string missing = "Futura-CondensedExtraBold";
    {
        DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
        auto layer = addLayer(canvas, "TEXT", Rect::make(100, 100, 400, 114), 0x00000000u, true);
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 400, 114));
        sticker->setCenter(layer->imageView.lock()->center());
        layer->label = sticker;
        sticker->label().text = "BIG SALE";
        sticker->label().font = {missing, 64};
        canvas.labels.push_back(sticker);
        canvas.layersView->addSubview(sticker);
        ASSERT_TRUE(s.format(2).saveDrawingToDirectory(folder, canvas, true));
    }
    // Loaded and saved again, twice: the load never fails for the font, the letters show, and the name
    // the project asked for is what it keeps asking for.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
        // Each round loads the folder written by the save before it, so the second round reads a
        // project that has itself been loaded and saved.
        const StorageStatus loaded = s.format(2).loadDrawingLayers(folder, canvas);
        ASSERT_TRUE(loaded) << loaded.message;
        s.clock.advance(2.0);
        ASSERT_EQ(canvas.labels.size(), 1u);
        // The label still carries the name it was saved with, whatever face drew its letters.
        EXPECT_EQ(canvas.labels.front()->label().font.name, missing);
        ASSERT_TRUE(s.format(2).saveDrawingToDirectory(folder, canvas, true));
        const Image flat = flatOf(s, folder);
        int inked = 0;
        for (int y = 200; y < 428; ++y)
            for (int x = 200; x < 1000; ++x) inked += flat.alphaAt(x, y) > 200;
        EXPECT_GT(inked, 10000) << "the stand-in's letters are in the flat copy";
    }
}

TEST(FlatCopyTest, AnExportAtTheProjectsSizeIsTheFlatCopyAndAnyOtherSizeDrawsTheSameCanvas) {
    // The saved picture and an export are one drawing of the canvas: at the project's pixels they are
    // the same, at another size the same canvas colour and layers land in the same places.
    TempDir dir;
    Services s;
    DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
    canvas.setCanvasColor(Color::rgb(0, 1, 0));
    addLayer(canvas, "RED", Rect::make(0, 0, 300, 157), 0xFFFF0000u, true);
    addLayer(canvas, "BLUE", Rect::make(300, 157, 300, 157), 0xFF0000FFu, false);
    ASSERT_TRUE(s.format(2).saveDrawingToDirectory(dir.path / "drawings" / "P", canvas, true));
    const Image flat = flatOf(s, dir.path / "drawings" / "P");
    // An export at 1200 x 628, the flat copy's own size, is compared with the flat copy on a grid
    // of every 41st column and 37th row.
    const Image exported = canvas.render(s.renderer, 2, std::pair{1200, 628});
    ASSERT_EQ(exported.width, flat.width);
    ASSERT_EQ(exported.height, flat.height);
    for (int y = 0; y < flat.height; y += 37)
        for (int x = 0; x < flat.width; x += 41) ASSERT_EQ(exported.pixel(x, y), flat.pixel(x, y)) << x << "," << y;

    // At 4000 x 2093 the canvas is scaled by about 3.33. (1000, 500) maps to about (150, 75)
    // points, inside RED. (3500, 1800) maps to about (525, 270), inside the hidden BLUE frame,
    // where green shows.
    const Image large = canvas.render(s.renderer, 2, std::pair{4000, 2093});
    ASSERT_EQ(large.width, 4000);
    ASSERT_EQ(large.height, 2093);
    EXPECT_EQ(large.pixel(1000, 500), 0xFFFF0000u);
    EXPECT_EQ(large.pixel(3500, 1800), 0xFF00FF00u) << "the hidden layer is absent: canvas colour shows";
}
