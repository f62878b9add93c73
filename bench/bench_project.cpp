// Writes the export benchmark's project into a data directory, saved as the app saves it: a square
// canvas of SIDE pixels (scale 2) filled by a photo, and a logo a quarter of the side wide turned by 15
// degrees about the canvas centre. The comparison script exports it with plakio-cli and gives the same
// two layer files to libvips.
//
//   bench_project DATA_DIR [SIDE]     prints the project's identifier and its two layer files
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

using namespace plakio;
using namespace plakio::storage;

namespace {

// Deterministic noise, so that every run compresses alike.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Broad light and shade with grain, which costs a PNG encoder about what a camera picture does.
ImageRef photo(int side) {
    Image img = Image::filled(side, side, 0, 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            const double shade = 0.5 + 0.25 * std::sin(7 * u + 3 * v) * std::cos(5 * v - 2 * u);
            const std::uint32_t grain = hash(static_cast<std::uint32_t>(y * side + x));
            auto channel = [&](double base, int shift) {
                const int noise = static_cast<int>((grain >> shift) & 15) - 8;
                return static_cast<std::uint32_t>(std::clamp(static_cast<int>(base * 255) + noise, 0, 255));
            };
            const std::uint32_t r = channel(shade * (0.8 + 0.2 * u), 0);
            const std::uint32_t g = channel(shade * (0.6 + 0.3 * v), 8);
            const std::uint32_t b = channel(0.3 + 0.5 * shade * (1 - u), 16);
            img.pixels[static_cast<size_t>(y) * side + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return std::make_shared<const Image>(std::move(img));
}

// A square badge with a band across it, soft-edged on transparency, so that its turn shows.
ImageRef logo(int side) {
    Image img = Image::filled(side, side, 0, 1);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = std::abs(x + 0.5 - c) / c, dy = std::abs(y + 0.5 - c) / c;
            const double a = std::clamp((0.92 - std::max(dx, dy)) * 40, 0.0, 1.0);
            if (a <= 0) continue;
            const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255));
            const bool band = dy < 0.18;
            const std::uint32_t r = band ? 0xF1 : 0xE7, g = band ? 0xC4 : 0x4C, b = band ? 0x0F : 0x3C;
            auto pre = [&](std::uint32_t v) { return (v * alpha + 127) / 255; };
            img.pixels[static_cast<size_t>(y) * side + x] = alpha << 24 | pre(r) << 16 | pre(g) << 8 | pre(b);
        }
    return std::make_shared<const Image>(std::move(img));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: bench_project DATA_DIR [SIDE]\n";
        return 2;
    }
    const int side = argc == 3 ? std::atoi(argv[2]) : 4800;
    if (side < 200 || side > 4800) {
        std::cerr << "bench_project: SIDE must be 200 to 4800\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setLogSink({});
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    constexpr double kScale = 2;
    const double points = side / kScale;
    DrawingCanvas canvas = DrawingCanvas::withSize({points, points});
    auto add = [&](const char* id, const char* kind, ImageRef image, Rect bounds, double degrees) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = id;
        layer->layerName = kind;
        auto view = std::make_shared<ImageView>(bounds);
        view->setImage(std::move(image));
        view->setCenter({points / 2, points / 2});
        view->setTransform(AffineTransform::makeRotation(degrees * M_PI / 180));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.insert(canvas.layers.begin(), layer);
    };
    const int mark = side / 4;
    add("BENCH-PHOTO", kLayerWallpaper, photo(side), Rect::make(0, 0, points, points), 0);
    add("BENCH-LOGO", kLayerBrand, logo(mark), Rect::make(0, 0, mark / kScale, mark / kScale), 15);

    const std::string id = "BENCH-" + std::to_string(side);
    ProjectStore store(DataLocations::under(argv[1]).documents);
    const auto folder = store.photoDirectory(id);
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    VirtualTimeQueue queue;
    DrawingFolder format({codec, renderer, queue, kScale});
    if (auto status = format.saveDrawingToDirectory(*folder, canvas, true); !status) {
        std::cerr << "bench_project: " << status.message << '\n';
        return 1;
    }
    std::cout << id << '\t' << (*folder / imageFileName("BENCH-PHOTO")).string() << '\t'
              << (*folder / imageFileName("BENCH-LOGO")).string() << '\n';
    return 0;
}
