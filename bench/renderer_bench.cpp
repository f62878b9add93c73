// How long one frame of a busy canvas takes: 20 image layers and a few styled labels on a 540-point
// canvas drawn at scale 2 (1080 x 1080 pixels), with warm caches (the live canvas) and cold (an export).
#include "platform/qt/qt_renderer.h"
#include "platform/view/view.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace plakio;

namespace {

// Times how long one QtRenderer frame of a busy 540-point canvas takes at scale 2. gradient fills
// opaque pixels whose channels depend on position and seed, so each layer has its own image.
// busyCanvas stacks image layers over a white root, then stroked, underlined labels with optional
// shadows. The warm and parts benchmarks render once before timing so that one renderer keeps its
// caches. The cold benchmark builds a new renderer for every frame.
ImageRef gradient(int w, int h, int seed) {
    Image img = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 255 / w + seed * 37) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / h + seed * 91) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x + y) / 4 + seed * 13) & 0xFF);
            img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return std::make_shared<const Image>(std::move(img));
}

std::shared_ptr<View> busyCanvas(int images = 20, int labels = 3, bool shadows = true) {
    auto root = std::make_shared<View>(Rect::make(0, 0, 540, 540));
    root->setBackgroundColor(Color::rgb(1, 1, 1));
    for (int i = 0; i < images; ++i) {
        auto layer = std::make_shared<ImageView>(Rect::make(0, 0, 540, 540));
        // Layer 0 is the backdrop: a 1080 x 1080 image over the whole canvas, one image pixel per
        // output pixel at scale 2. The other layers get 600 x 400 images shrunk into 200 x 140
        // bounds.
        layer->setImage(gradient(i == 0 ? 1080 : 600, i == 0 ? 1080 : 400, i));
        if (i > 0) {
            layer->setBounds(Rect::make(0, 0, 200, 140));
            // Centres step diagonally, from (82, 99) for i = 1 to (478, 441) for i = 19.
            layer->setCenter({60.0 + 22 * i, 80.0 + 19 * i});
            // Rotation grows by 0.15 radians per layer, and scale runs from 0.65 at i = 1 to 1.55
            // at i = 19.
            layer->setTransform(
                AffineTransform::makeRotation(0.15 * i).scaled(0.6 + 0.05 * i, 0.6 + 0.05 * i));
            // Layers 4, 8, 12 and 16 are drawn at 0.7 alpha; layer 0 never reaches this branch.
            layer->setAlpha(i % 4 == 0 ? 0.7 : 1.0);
        }
        root->addSubview(layer);
    }
    for (int i = 0; i < labels; ++i) {
        // Stickers sit 150 points apart, at y = 60, 210 and 360.
        auto sticker = std::make_shared<TextStickerView>(Rect::make(40, 60 + 150.0 * i, 460, 120));
        LabelView& label = sticker->label();
        label.text = i == 1 ? "Summer sale — everything must go" : "BIG DEALS";
        label.font = Font{"Helvetica-Bold", 44};
        label.textColor = Color::rgb(1, 0.85, 0.1);
        label.strokeColor = Color::rgb(0.1, 0.1, 0.3);
        label.strokeWidth = -4;
        label.underlineStyle = i == 2 ? kUnderlineDouble : kUnderlineSingle;
        label.alignment = kTextAlignCenter;
        if (shadows)
            sticker->layerShadow() =
                Shadow{.offset = {3, 4}, .blurRadius = 4, .color = Color::rgb(0, 0, 0), .opacity = 0.6};
        sticker->setTransform(AffineTransform::makeRotation(-0.1 * i));
        root->addSubview(sticker);
    }
    return root;
}

void BM_RenderBusyCanvasWarm(benchmark::State& state) {
    auto root = busyCanvas();
    qt::QtRenderer renderer;
    const RenderOptions options{2.0, false, Color::rgb(1, 1, 1)};
    // This untimed render fills the renderer's caches, so the loop measures only warm frames.
    renderer.render(*root, options);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(*root, options));
}
BENCHMARK(BM_RenderBusyCanvasWarm)->Unit(benchmark::kMillisecond);

// The parts alone, to see where a frame's time goes.
void BM_RenderParts(benchmark::State& state) {
    auto root =
        busyCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    qt::QtRenderer renderer;
    const RenderOptions options{2.0, false, Color::rgb(1, 1, 1)};
    renderer.render(*root, options);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(*root, options));
}
// The rows show an empty canvas, images alone, labels without shadows and labels with shadows, so
// differences between rows split a frame's cost.
BENCHMARK(BM_RenderParts)
    ->ArgNames({"images", "labels", "shadows"})
    ->Args({0, 0, 0})
    ->Args({20, 0, 0})
    ->Args({0, 3, 0})
    ->Args({0, 3, 1})
    ->Unit(benchmark::kMillisecond);

void BM_RenderBusyCanvasCold(benchmark::State& state) {
    auto root = busyCanvas();
    const RenderOptions options{2.0, false, Color::rgb(1, 1, 1)};
    for (auto _ : state) {
        // A new renderer for each frame keeps anything cached by an earlier frame out of the
        // timing.
        qt::QtRenderer renderer;
        benchmark::DoNotOptimize(renderer.render(*root, options));
    }
}
BENCHMARK(BM_RenderBusyCanvasCold)->Unit(benchmark::kMillisecond);

} // namespace
