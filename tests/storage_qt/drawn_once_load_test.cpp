// A project loaded to be drawn once (an export from its files) through the real codec and renderer: its
// large pictures of our own are decoded as the bands need them, and the bands have exactly the pixels of
// the project loaded whole.
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/rendered_bands.h"
#include "storage/drawing_folder.h"
#include "../storage/storage_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace plakio;
using namespace plakio::storage;

namespace {

// Every row and column different, with see-through pixels when asked.
Image ramp(int w, int h, bool opaque) {
    // Starts from all-zero pixels and overwrites every one of them, so the fill value only sets
    // the size.
    Image img = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha is 255 for opaque images. Otherwise pixels whose x + y is a multiple of 3 get
            // 128: (0,0) and (2,1) are half see-through, while (1,0) stays opaque.
            const std::uint32_t a = opaque || (x + y) % 3 ? 255 : 128;
            // Each channel is scaled by a/255 before packing, so with a = 128 a value of 127
            // becomes 127 * 128 / 255 = 63.
            auto c = [a](std::uint32_t v) { return v * a / 255; };
            // Red follows the column's share of the width, green the row's share of the height,
            // and blue the low byte of x ^ y; at x = 600 of 1200 the red is 600 * 255 / 1200 =
            // 127.
            img.pixels[static_cast<size_t>(y) * w + x] =
                a << 24 | c(x * 255 / w) << 16 | c(y * 255 / h) << 8 | c((x ^ y) & 0xFF);
        }
    return img;
}

// Puts `image` in an ImageView at `frame`, turned by `turn`, and appends the view on top of the
// layers view. The layer goes to the front of canvas.layers, so the two lists hold the layers in
// opposite orders.
void addLayer(DrawingCanvas& canvas, const std::string& id, Rect frame, Image image, double turn) {
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = id;
    layer->layerName = kLayerBrand;
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(std::make_shared<const Image>(std::move(image)));
    view->setTransform(AffineTransform::makeRotation(turn));
    canvas.layersView->addSubview(view);
    layer->imageView = view;
    canvas.layers.insert(canvas.layers.begin(), layer);
}

} // namespace

TEST(DrawnOnceLoad, LargePicturesAreDecodedAsDrawnAndGiveTheSamePixels) {
    TempDir dir;
    plakio::testing::ManualClock clock;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    const auto folder = dir.path / "drawings" / "P";
    {
        DrawingCanvas canvas = DrawingCanvas::withSize({600, 600});
        canvas.setCanvasColor(Color::rgb(0.2, 0.4, 0.6));
        addLayer(canvas, "PHOTO", Rect::make(0, 0, 600, 600), ramp(1200, 1200, true), 0);
        addLayer(canvas, "LOGO", Rect::make(150, 200, 300, 200), ramp(900, 600, false), 0.26);
        addLayer(canvas, "MARK", Rect::make(20, 20, 40, 40), ramp(80, 80, false), 0);
        // Saved at scale 2 with the same codec, renderer and clock. The canvas then goes out of
        // scope, so both loads below read only the folder.
        ASSERT_TRUE(DrawingFolder({codec, renderer, clock, 2}).saveDrawingToDirectory(folder, canvas, true));
    }
    auto load = [&](bool drawnOnce, DrawingCanvas& canvas) {
        DrawingFolder format({codec, renderer, clock, 2, drawnOnce});
        EXPECT_TRUE(format.loadDrawingLayers(folder, canvas));
        clock.advance(2.0);
        return format.flatRenderOptions(canvas);
    };
    DrawingCanvas whole = DrawingCanvas::withSize({600, 600}), once = DrawingCanvas::withSize({600, 600});
    // The options from the whole load serve every render below, so the two canvases are drawn
    // under identical settings.
    const RenderOptions options = load(false, whole);
    load(true, once);
    std::map<std::string, bool> lazy;
    for (const auto& layer : once.layers) {
        const auto view = layer->imageView.lock();
        ASSERT_TRUE(view && view->hasPicture()) << layer->layerID;
        lazy[layer->layerID] = view->lazyPicture() != nullptr;
    }
    EXPECT_TRUE(lazy["PHOTO"]) << "a file of several bands";
    EXPECT_TRUE(lazy["LOGO"]);
    EXPECT_FALSE(lazy["MARK"]) << "a small picture is one band, read whole";

    // Drawn whole, the two loads give the same picture.
    const Image expected = renderer.render(*whole.layersView, options);
    // 600 points at scale 2 give 1200 pixels.
    ASSERT_EQ(expected.width, 1200);
    EXPECT_TRUE(renderer.render(*once.layersView, options).pixels == expected.pixels);
    // And band by band, as an export draws them.
    RenderedBands bandsOfWhole(*whole.layersView, renderer, options);
    RenderedBands bandsOfOnce(*once.layersView, renderer, options);
    int differing = 0;
    for (int first = 0; first < expected.height; first += 112) {
        // Bands are 112 rows, so a 1200-row picture gives ten full bands up to row 1120 and a last
        // band of min(112, 80) = 80 rows.
        const int rows = std::min(112, expected.height - first);
        const auto band = bandsOfOnce.band(first, rows), same = bandsOfWhole.band(first, rows);
        ASSERT_TRUE(band && same) << first;
        // Differences are counted rather than asserted pixel by pixel, so a mismatch reports one
        // total instead of a failure per pixel.
        for (std::size_t i = 0; i < band->pixels.size(); ++i) differing += band->pixels[i] != same->pixels[i];
    }
    EXPECT_EQ(differing, 0);
}
