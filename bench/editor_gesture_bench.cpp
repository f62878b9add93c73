// The editor's hot path while a finger moves: one "changed" update of a pan (and of a pinch) on the
// active layer of a 20-layer canvas, logic only (no drawing).
#include "editor/project_editor.h"
#include "editor_bench_support.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace plakio;
using namespace plakio::editor;


// An open editor with 20 image layers, the front-most one framed and ready for gestures.
struct TwentyLayerEditor {
    // Silences the log and opens an editor with a fake codec and renderer, so only editor logic is
    // timed. It then adds brand layers until there are 20, each showing the same 8 x 8 picture in
    // a 200 x 150 frame offset by 12 points per layer. The layer that makes the count 20 sits at
    // (240, 240).
    TwentyLayerEditor() {
        setLogSink([](const std::string&) {});
        editor = std::make_unique<ProjectEditor>(
            EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer,
                           std::filesystem::temp_directory_path() / "plakio-editor-bench"});
        editor->setDelegate(&delegate);
        editor->viewDidLoad();
        clock.advance(0.5);
        auto image = std::make_shared<const Image>(Image::filled(8, 8, 0xFF336699));
        editor->state().activeTabName = kTabBrand;
        while (editor->layers().size() < 20) {
            editor->addNewLayer();
            ImageView& view = *editor->activeImageView();
            view.setImage(image);
            const double offset = static_cast<double>(editor->layers().size()) * 12;
            view.setFrame(Rect::make(offset, offset, 200, 150));
        }
        // Taps are wired after every layer exists. The clock is moved on before the resize border
        // is set up on the front-most layer.
        editor->updateLayerTapGestures();
        clock.advance(2);
        editor->setUpResizingStrokeBorder();
    }
    // Puts back the empty sink, undoing the silencing done in the constructor.
    ~TwentyLayerEditor() { setLogSink({}); }

    testing::ManualClock clock;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    bench::FixedSizeDelegate delegate{1080, 1080};
    std::unique_ptr<ProjectEditor> editor;
};

void BM_PanChangedOnTwentyLayers(benchmark::State& state) {
    TwentyLayerEditor fixture;
    PanGestureRecognizer& pan = *fixture.editor->transforms().panRecognizer();
    pan.setLocationInWindow({150, 300});
    pan.setWindowTranslation({1, 0});
    const Point before = fixture.editor->activeImageView()->center();
    // The Began update must move the layer. An unchanged centre means gestures are not reaching
    // it, and timing would measure nothing.
    pan.setState(GestureState::Began);
    if (fixture.editor->activeImageView()->center() == before) {
        state.SkipWithError("the pan did not reach the layer");
        return;
    }
    double direction = 1;
    for (auto _ : state) {
        direction = -direction; // back and forth, so the layer stays on the canvas
        pan.setWindowTranslation({direction, 0.5 * direction});
        pan.setState(GestureState::Changed);
        benchmark::DoNotOptimize(fixture.editor->activeImageView()->center());
    }
}
BENCHMARK(BM_PanChangedOnTwentyLayers);

void BM_PinchChangedOnTwentyLayers(benchmark::State& state) {
    TwentyLayerEditor fixture;
    PinchGestureRecognizer& pinch = *fixture.editor->transforms().pinchRecognizer();
    pinch.setScale(1.5);
    pinch.setState(GestureState::Began);
    // A Began pinch at 1.5 must leave a non-identity transform, or the benchmark skips.
    if (fixture.editor->activeImageView()->transform().isIdentity()) {
        state.SkipWithError("the pinch did not reach the layer");
        return;
    }
    bool grow = true;
    for (auto _ : state) {
        // grow starts as true and is flipped first, so the rounds alternate 1/1.01 and 1.01, which
        // keeps the layer's size from drifting.
        grow = !grow;
        pinch.setScale(grow ? 1.01 : 1.0 / 1.01);
        pinch.setState(GestureState::Changed);
        benchmark::DoNotOptimize(fixture.editor->activeImageView()->transform());
    }
}
// No unit is set, so the default of nanoseconds applies, as for the pan.
BENCHMARK(BM_PinchChangedOnTwentyLayers);

} // namespace

BENCHMARK_MAIN();
