// Save, saving again after moving a layer, and load of 1080 x 1080 projects through the real codec and
// renderer, listing a large drawings
// directory (which must not decode any image), and layer lists that name one record many times.
#include "platform/archive/plist.h"
#include "platform/log.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

fs::path benchDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("plakio-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Smooth gradients with some detail, so PNG encoding costs what real artwork costs.
ImageRef artwork(int size, int seed) {
    Image img = Image::filled(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 255 / size + seed * 37) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / size + seed * 91) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x ^ y) + seed) & 0xFF);
            img.pixels[static_cast<size_t>(y) * size + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    return std::make_shared<const Image>(std::move(img));
}

DrawingCanvas canvasWithLayers(int count) {
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    for (int i = 0; i < count; ++i) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "LAYER-" + std::to_string(i);
        layer->layerName = i == 0 ? kLayerWallpaper : kLayerBrand;
        const bool wallpaper = i == 0;
        auto view = std::make_shared<ImageView>(wallpaper ? Rect::make(0, 0, 540, 540)
                                                          : Rect::make(20 + i * 7 % 300, 30 + i * 11 % 300, 180, 180));
        view->setImage(artwork(wallpaper ? 1080 : 360, i));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.insert(canvas.layers.begin(), layer);
    }
    return canvas;
}

struct Services {
    testing::ManualClock clock;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, 2}); }
};

void BM_Save(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const fs::path dir = benchDir("save");
    Services s;
    DrawingCanvas canvas = canvasWithLayers(layers);
    for (auto _ : state) {
        // Every picture encoded, as at a project's first save.
        canvas.savedLayerFiles().forget();
        auto status = s.format().saveDrawingToDirectory(dir / "drawings" / "P", canvas, true);
        if (!status) state.SkipWithError(status.message.c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Save)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving again after moving one layer: the pictures of the unchanged layers are linked, not encoded again;
// the state files and the flat copy are written anew.
void BM_SaveAfterMovingOneLayer(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const fs::path dir = benchDir("resave");
    Services s;
    DrawingCanvas canvas = canvasWithLayers(layers);
    const fs::path folder = dir / "drawings" / "P";
    if (!s.format().saveDrawingToDirectory(folder, canvas, true)) state.SkipWithError("the first save failed");
    double x = 100;
    for (auto _ : state) {
        canvas.layers.front()->imageView.lock()->setCenter({x, 120});
        x = x == 100 ? 101 : 100;
        auto status = s.format().saveDrawingToDirectory(folder, canvas, true);
        if (!status) state.SkipWithError(status.message.c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveAfterMovingOneLayer)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));
    const fs::path dir = benchDir("load");
    Services s;
    DrawingCanvas canvas = canvasWithLayers(layers);
    s.format().saveDrawingToDirectory(dir / "drawings" / "P", canvas, true);
    for (auto _ : state) {
        DrawingCanvas loaded = DrawingCanvas::withSize({540, 540});
        auto status = s.format().loadDrawingLayers(dir / "drawings" / "P", loaded);
        if (!status) state.SkipWithError(status.message.c_str());
        benchmark::DoNotOptimize(loaded.layers.size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Load)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ListThousandProjects(benchmark::State& state) {
    const fs::path dir = benchDir("list");
    Services s;
    // One real project copied a thousand times: listing reads names and dates only.
    DrawingCanvas canvas = canvasWithLayers(3);
    s.format().saveDrawingToDirectory(dir / "drawings" / "TEMPLATE", canvas, true);
    for (int i = 0; i < 1000; ++i)
        fs::copy(dir / "drawings" / "TEMPLATE", dir / "drawings" / ("P" + std::to_string(i)), fs::copy_options::recursive);
    ProjectStore store(dir);
    for (auto _ : state) {
        auto list = store.populateDrawings();
        benchmark::DoNotOptimize(list.size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ListThousandProjects)->Unit(benchmark::kMillisecond);

// "layers.txt" whose list names one record N times, as a hand-made file can: decoding grows linearly up to
// the layer limit, and a longer list is refused before any record is decoded (the 200,000 case).
void BM_LayerListSharingOneRecord(benchmark::State& state) {
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = "L1";
    layer->layerName = kLayerBrand;
    plist::Node root = std::get<plist::Node>(plist::read(archiveLayerList({layer})));
    for (auto& [key, objects] : std::get<plist::Dict>(root.value)) {
        if (key != "$objects") continue;
        for (auto& object : std::get<plist::Array>(objects.value))
            if (auto* fields = std::get_if<plist::Dict>(&object.value))
                for (auto& [name, value] : *fields)
                    if (name == "NS.objects") {
                        auto& refs = std::get<plist::Array>(value.value);
                        refs.assign(static_cast<std::size_t>(state.range(0)), refs.front());
                    }
    }
    const Bytes bytes = plist::writeBinary(root);
    for (auto _ : state) {
        std::string error;
        auto layers = unarchiveLayerList(bytes, &error);
        benchmark::DoNotOptimize(layers);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayerListSharingOneRecord)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setLogSink({});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
