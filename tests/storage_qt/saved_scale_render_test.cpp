// plakio-cli draws a project at the scale it was saved at, through the real renderer: projects saved on
// screens of scale 1, 2 and 3 export and render as their own "flat.png", whether the folder records its
// scale or the layers have to tell it (a save from before the record).
#include "cli/cli.h"
#include "platform/json.h"
#include "real_graphics.h"
#include "storage/drawing_folder.h"
#include "storage/saved_scale.h"
#include "../storage/storage_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

using Services = testsupport::RealGraphics;

// Four quarters of different colours, so that a picture drawn at another size or place shows.
Image quarters(int w, int h) {
    Image image = Image::filled(w, h, 0xFF2060A0u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < w / 2) != (y < h / 2)) image.pixels[static_cast<size_t>(y) * w + x] = 0xFFF0C020u;
    return image;
}

// A 1200 x 628 banner laid out in points of `scale`: a wallpaper, a turned brand design and a label.
void saveBanner(Services& s, const fs::path& folder, double scale) {
    const double k = 1 / scale;
    DrawingCanvas canvas = DrawingCanvas::withSize({1200 * k, 628 * k});
    canvas.setCanvasColor(Color::rgb(1, 1, 1));
    auto add = [&](const char* id, const char* kind, Rect frame, Image image) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = id;
        layer->layerName = kind;
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(std::make_shared<Image>(std::move(image)));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.insert(canvas.layers.begin(), layer);
        return view;
    };
    add("WALL", kLayerWallpaper, Rect::make(0, 0, 1200 * k, 628 * k), quarters(240, 126));
    auto brand = add("BRAND", kLayerBrand, Rect::make(760 * k, 80 * k, 300 * k, 300 * k), quarters(64, 64));
    brand->setTransform(AffineTransform::makeRotation(0.3));
    auto text = add("TEXT", kLayerText, Rect::make(80 * k, 380 * k, 600 * k, 160 * k), Image::filled(1, 1, 0));
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 600 * k, 160 * k));
    sticker->setCenter(text->center());
    sticker->label().setBounds(Rect::make(0, 0, 600 * k, 160 * k));
    sticker->label().text = "BIG SALE";
    sticker->label().font = {"Helvetica-Bold", 110 * k};
    sticker->label().textColor = Color::rgb(0.9, 0.1, 0.1);
    sticker->layerShadow().color = Color::clear();
    canvas.layers.front()->label = sticker;
    canvas.labels.push_back(sticker);
    canvas.layersView->addSubview(sticker);
    ASSERT_TRUE(s.format(scale).saveDrawingToDirectory(folder, canvas, true));
}

double rmse(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int shift : {0, 8, 16}) {
                const int d = int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF);
                sum += d * d;
            }
    return std::sqrt(sum / (3.0 * a.width * a.height)) / 255;
}

Image decoded(Services& s, const fs::path& file) {
    auto bytes = readFile(file);
    EXPECT_TRUE(bytes) << file;
    auto image = bytes ? s.codec.decode(*bytes) : std::nullopt;
    EXPECT_TRUE(image) << file;
    return image ? *image : Image{};
}

} // namespace

TEST(SavedScaleRender, ProjectsSavedAtAnyScaleExportAsTheirFlatCopy) {
    for (const bool recorded : {true, false}) {
        for (const double scale : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE((recorded ? "recorded scale " : "scale told by the layers ") + std::to_string(scale));
            TempDir dir;
            Services s;
            const fs::path folder = dir.path / "Documents" / "drawings" / "P";
            saveBanner(s, folder, scale);
            if (!recorded) fs::remove(folder / kScaleFileName);
            const Image flat = decoded(s, folder / "flat.png");
            ASSERT_EQ(flat.width, 1200);

            std::ostringstream out, err;
            const cli::CliServices services{s.codec, s.renderer};
            const std::string data = dir.path.string();
            ASSERT_EQ(cli::run({"--data-dir", data, "export", "P", "-o", (dir.path / "out.png").string(), "--format",
                                "png"},
                               out, err, services),
                      0)
                << err.str();
            EXPECT_LT(rmse(decoded(s, dir.path / "out.png"), flat), 0.01);
            ASSERT_EQ(cli::run({"--data-dir", data, "render", "P", "-o", (dir.path / "render.png").string()}, out, err,
                               services),
                      0)
                << err.str();
            EXPECT_LT(rmse(decoded(s, dir.path / "render.png"), flat), 0.01);

            // `--scale` takes the folder's points at the scale given: the old double-size crop for a scale-1
            // project read as 2, here made on purpose.
            if (scale == 1) {
                ASSERT_EQ(cli::run({"--data-dir", data, "render", "P", "-o", (dir.path / "forced.png").string(),
                                    "--scale", "2"},
                                   out, err, services),
                          0);
                EXPECT_GT(rmse(decoded(s, dir.path / "forced.png"), flat), 0.1);
            }

            std::ostringstream info;
            ASSERT_EQ(cli::run({"--data-dir", data, "info", "P"}, info, err, services), 0);
            const auto described = json::parse(info.str());
            ASSERT_TRUE(described) << info.str();
            EXPECT_EQ((*described)["scale"].get<double>(), scale);
            EXPECT_EQ((*described)["scaleSource"].get<std::string>(), recorded ? "recorded" : "inferred");
        }
    }
}
