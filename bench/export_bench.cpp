// What an export costs from the project's view tree to the file's bytes: the canvas drawn at the
// project's pixels a band at a time, encoded as JPG or PNG as the bands come (or gathered for a PDF). The large case is a 4800 x 4800 project with a full-canvas
// photo and a 1200 x 1200 logo turned by 15 degrees; the everyday case a 1200 x 628 banner.
#include "export/export_image.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/view/rendered_bands.h"
#include "platform/view/view.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace plakio;
using namespace plakio::exporting;

namespace {

ImageRef photo(int w, int h) {
    Image img = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Smooth gradients with a little texture, as a photo compresses.
            const auto r = static_cast<std::uint32_t>((x * 255 / w + (x * y) % 7) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / h + (x ^ y) % 5) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x + y) * 255 / (w + h)) & 0xFF);
            img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return std::make_shared<const Image>(std::move(img));
}

ImageRef logo(int side) {
    Image img = Image::filled(side, side, 0);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (std::hypot(x - c, y - c) < c * 0.9)
                img.pixels[static_cast<size_t>(y) * side + x] = 0xFFE74C3Cu;
    return std::make_shared<const Image>(std::move(img));
}

// The project's layers at scale 1 (one point per pixel), as the canvas holds them.
std::shared_ptr<View> project(int w, int h) {
    auto root = std::make_shared<View>(Rect::make(0, 0, w, h));
    root->setBackgroundColor(Color::rgb(1, 1, 1));
    auto background = std::make_shared<ImageView>(Rect::make(0, 0, w, h));
    background->setImage(photo(w, h));
    root->addSubview(background);
    const double side = std::min(w, h) / 4.0;
    auto mark = std::make_shared<ImageView>(Rect::make(0, 0, side, side));
    mark->setImage(logo(static_cast<int>(side)));
    mark->setCenter({w / 2.0, h / 2.0});
    mark->setTransform(AffineTransform::makeRotation(15 * M_PI / 180));
    root->addSubview(mark);
    return root;
}

// Counts the bytes of the file without keeping them.
struct CountingSink final : ByteSink {
    std::size_t bytes = 0;
    bool write(const std::uint8_t*, std::size_t size) override {
        bytes += size;
        return true;
    }
    bool restart() override {
        bytes = 0;
        return true;
    }
};

// As the app and plakio-cli export: the canvas drawn a band at a time while the bands before are encoded.
void exportProject(benchmark::State& state, ExportFormat format) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto root = project(w, h);
    const qt::QtRenderer renderer;
    const qt::QtImageCodec codec;
    std::size_t bytes = 0;
    const PixelSize native{static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)};
    for (auto _ : state) {
        RenderOptions options;
        RenderedBands picture(*root, renderer, options);
        CountingSink sink;
        const ExportedFile file = exportBands(picture, native, format, codec, renderer, sink);
        if (!file) state.SkipWithError(file.error.c_str());
        bytes = sink.bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ExportPng(benchmark::State& state) {
    exportProject(state, ExportFormat::Png);
}
void BM_ExportJpeg(benchmark::State& state) {
    exportProject(state, ExportFormat::Jpeg);
}
void BM_ExportPdf(benchmark::State& state) {
    exportProject(state, ExportFormat::Pdf);
}

BENCHMARK(BM_ExportPng)
    ->Args({1200, 628})
    ->Args({4800, 4800})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ExportJpeg)
    ->Args({1200, 628})
    ->Args({4800, 4800})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ExportPdf)
    ->Args({1200, 628})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
