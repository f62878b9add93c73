// One design in every format, with the real codec, renderer, fonts and (when the build drew them) the
// catalogue's wallpapers:
//   - the three other formats of a 10-layer 1080 x 1080 design re-laid and saved as new projects, each
//     crash-safe with its own "flat.png" (the "All Formats…" sheet's Create, plakio-cli resize);
//   - plakio-cli export --formats all of a 1200 x 628 design: four JPEGs, the design read from its folder.
#include "cli/cli.h"
#include "content/resource_lookup.h"
#include "platform/log.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/virtual_time_queue.h"
#include "relayout/project_resizer.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

struct Graphics {
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    qt::QtTextMeasurer measurer;
    std::optional<content::BundleResources> resources;
    Graphics() {
        if (fs::is_directory(PLAKIO_BUILD_RESOURCES_DIR))
            resources.emplace(fs::path(PLAKIO_BUILD_RESOURCES_DIR));
    }
    relayout::DesignServices services() const {
        return {codec, renderer, measurer, resources ? &*resources : nullptr};
    }
};

// A picture with some detail, so that encoding costs what real artwork costs.
ImageRef picture(int w, int h, std::uint32_t seed) {
    Image img = Image::filled(w, h, 0, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const auto c = [&](double phase) {
                return static_cast<std::uint32_t>(127 + 120 * std::sin(6 * u + 4 * v + phase + seed));
            };
            img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | c(0) << 16 | c(2) << 8 | c(4);
        }
    return std::make_shared<const Image>(std::move(img));
}

// The square design at scale 2 (540 points): a catalogue wallpaper, five brand designs and four labels.
DrawingCanvas tenLayerDesign(const Graphics& g) {
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    canvas.drawingTitle = "Summer Sale";
    int n = 0;
    auto add = [&](const char* kind, Rect frame, ImageRef image) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "LAYER" + std::to_string(n++);
        layer->layerName = kind;
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(std::move(image));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.insert(canvas.layers.begin(), layer);
        return layer;
    };
    add(kLayerWallpaper, Rect::make(0, 0, 540, 540), picture(1080, 1080, 1))->artworkName = "wp_3";
    (void)g;
    const Point logos[] = {{70, 70}, {470, 70}, {270, 250}, {70, 470}, {470, 470}};
    for (int i = 0; i < 5; ++i) {
        auto layer = add(kLayerBrand, Rect::make(logos[i].x - 50, logos[i].y - 50, 100, 100),
                         picture(200, 200, 10 + i));
        if (i == 2)
            layer->imageView.lock()->setTransform(AffineTransform::makeRotation(std::numbers::pi / 12));
    }
    const char* texts[] = {"SUMMER SALE", "Up to 50% off everything", "This weekend only", "plakio.example"};
    const double sizes[] = {44, 24, 20, 14};
    const double ys[] = {150, 340, 390, 520};
    for (int i = 0; i < 4; ++i) {
        auto layer = add(kLayerText, Rect::make(0, 0, 10, 10), nullptr);
        auto sticker = std::make_shared<TextStickerView>();
        const Font font{"Helvetica-Bold", sizes[i]};
        const double width = 420;
        const Size used = g.measurer.measure(texts[i], font, width);
        const double height = std::ceil(used.height + sizes[i] * 0.2);
        sticker->setBounds(Rect::make(0, 0, width + 20, height + 20));
        sticker->setCenter({270, ys[i]});
        sticker->label().setBounds(Rect::make(0, 0, width, height));
        sticker->label().setCenter(sticker->bounds().center());
        sticker->label().text = texts[i];
        sticker->label().font = font;
        sticker->label().alignment = kTextAlignCenter;
        sticker->label().textColor = Color::rgb(1, 1, 1, 1);
        sticker->layerShadow().color = Color::clear();
        canvas.layersView->addSubview(sticker);
        canvas.labels.insert(canvas.labels.begin(), sticker);
        layer->label = sticker;
        auto view = layer->imageView.lock();
        view->setBounds(sticker->label().bounds());
        view->setCenter(sticker->center());
    }
    return canvas;
}

fs::path freshDirectory(const char* name) {
    const fs::path dir =
        fs::temp_directory_path() / (std::string("plakio-bench-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_ThreeOtherFormatsSavedAsProjects(benchmark::State& state) {
    setLogSink({});
    const Graphics g;
    const DrawingCanvas design = tenLayerDesign(g);
    const fs::path documents = freshDirectory("resize");
    for (auto _ : state) {
        for (const relayout::PixelSize size : relayout::otherFormats({1080, 1080})) {
            const relayout::NewProject made = relayout::saveRelaid(design, 2, size, documents, g.services());
            if (!made.folder) state.SkipWithError(made.error.c_str());
        }
        state.PauseTiming();
        fs::remove_all(documents / kDrawingsFolderName);
        state.ResumeTiming();
    }
    state.counters["wallpapers_from_catalogue"] = g.resources ? 1 : 0;
    fs::remove_all(documents);
}
BENCHMARK(BM_ThreeOtherFormatsSavedAsProjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The re-laying alone, in memory: what the sheet's previews and every save start from.
// Without the catalogue the wallpaper is covered as it is: the difference is the artwork's decoding.
void BM_ThreeOtherFormatsRelaidInMemory(benchmark::State& state, bool withCatalogue) {
    setLogSink({});
    const Graphics g;
    const DrawingCanvas design = tenLayerDesign(g);
    relayout::RelayoutServices services = g.services().relayout();
    if (!withCatalogue) services.resources = nullptr;
    for (auto _ : state)
        for (const relayout::PixelSize size : relayout::otherFormats({1080, 1080}))
            benchmark::DoNotOptimize(relayout::relayCanvas(design, 2, size, services));
}
BENCHMARK_CAPTURE(BM_ThreeOtherFormatsRelaidInMemory, with_catalogue, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ThreeOtherFormatsRelaidInMemory, without_catalogue, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `formats` is what --formats gets: "all" (four JPEGs), or the design's own size alone, which is drawn
// as it is (the cost of reading the design and one JPEG, for comparison).
void BM_ExportFormats(benchmark::State& state, const char* formats) {
    setLogSink({});
    const Graphics g;
    const fs::path data = freshDirectory("export");
    // The square design re-laid once into 1200 x 628 and saved: the design exported below.
    const DrawingCanvas square = tenLayerDesign(g);
    const relayout::NewProject banner =
        relayout::saveRelaid(square, 2, {1200, 628}, data / "Documents", g.services());
    if (!banner.folder) {
        state.SkipWithError(banner.error.c_str());
        return;
    }
    const std::string id = banner.folder->filename().string();
    const fs::path out = data / "out";
    const cli::CliServices services{g.codec, g.renderer, &g.measurer, g.resources ? &*g.resources : nullptr};
    for (auto _ : state) {
        std::ostringstream o, e;
        const int status = cli::run({"--data-dir", data.string(), "export", id, "--formats", formats, "-o",
                                     out.string(), "--format", "jpg"},
                                    o, e, services);
        if (status != 0) state.SkipWithError(e.str().c_str());
    }
    fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_ExportFormats, all_four_jpegs, "all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportFormats, own_size_only, "1200x628")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
