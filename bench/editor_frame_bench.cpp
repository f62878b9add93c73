// One frame of the editor screen while a finger drags a layer: the pan update in the editor and the
// paint of the screen's view tree (surround, canvas, 20 image layers, resize frame) at display scale 2
// into an image, as the canvas item paints it. A 120 Hz screen leaves about 8 ms per frame. Also the
// layers panel's previews of the same layers, drawn afresh and taken from the cache.
//
// Besides the mean that Google Benchmark reports, each benchmark reports the median and the worst
// frame in milliseconds of wall time ("median_ms", "worst_ms") and of this thread's processor time
// ("cpu_median_ms", "cpu_worst_ms"), which other programs on a busy machine do not inflate.
#include "editor/project_editor.h"
#include "editor/layer_previews.h"
#include "editor_bench_support.h"
#include "platform/log.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/settings.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace plakio;
using namespace plakio::editor;


// A layer picture of its own colours, as large as catalogue artwork is decoded.
ImageRef layerPicture(int n, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((n * 37) % 360, 200, 240));
    g.setColorAt(1, QColor::fromHsv((n * 37 + 90) % 360, 220, 160));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, width, height), width / 8.0, width / 8.0);
    p.end();
    return std::make_shared<const Image>(qt::fromQImage(image, 1));
}

// An open editor on a 1080 x 1080 project with a wallpaper and 19 more image layers, the front-most one
// framed and being dragged.
struct DraggingEditor {
    DraggingEditor() {
        setLogSink([](const std::string&) {});
        editor = std::make_unique<ProjectEditor>(
            EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer,
                           std::filesystem::temp_directory_path() / "plakio-frame-bench"});
        editor->setDelegate(&delegate);
        editor->viewDidLoad();
        clock.advance(0.5);
        EditorState& s = editor->state();
        const Size canvas = s.layersView().bounds().size;
        for (int n = 0; editor->layers().size() < 20 || n == 0; ++n) {
            if (n > 0) {
                s.activeTabName = kTabBrand;
                editor->addNewLayer();
            }
            ImageView& view = *editor->activeImageView();
            if (n == 0) {
                view.setImage(layerPicture(n, 1080, 1080));
                view.setFrame(Rect{{0, 0}, canvas});
            } else {
                view.setImage(layerPicture(n, 600, 400));
                const double offset = 10.0 * n;
                view.setFrame(Rect::make(offset, offset * 1.3, 180, 120));
            }
        }
        editor->updateLayerTapGestures();
        clock.advance(2);
        editor->setUpResizingStrokeBorder();
        clock.advance(1);

        const Size screen = s.view->bounds().size;
        target = QImage(static_cast<int>(screen.width * kScale), static_cast<int>(screen.height * kScale),
                        QImage::Format_ARGB32_Premultiplied);
        pan = editor->transforms().panRecognizer();
        pan->setLocationInWindow({150, 300});
        pan->setWindowTranslation({1, 0});
        pan->setState(GestureState::Began);
    }
    ~DraggingEditor() { setLogSink({}); }

    // One frame: the finger moved, the editor follows, the screen is painted.
    void frame(double direction, const View& root) {
        pan->setWindowTranslation({direction, 0.5 * direction});
        pan->setState(GestureState::Changed);
        QPainter painter(&target);
        painter.scale(kScale, kScale);
        renderer.paint(painter, root);
    }

    static constexpr double kScale = 2;
    testing::ManualClock clock;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    bench::FixedSizeDelegate delegate{1080, 1080};
    std::unique_ptr<ProjectEditor> editor;
    PanGestureRecognizer* pan = nullptr;
    QImage target;
};

double threadCpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void reportFrames(benchmark::State& state, const char* prefix, std::vector<double>& milliseconds) {
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters[std::string(prefix) + "median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters[std::string(prefix) + "worst_ms"] = milliseconds.back();
}

template <typename RootOf> void dragFrames(benchmark::State& state, RootOf rootOf) {
    DraggingEditor fixture;
    if (!fixture.pan) {
        state.SkipWithError("no pan recogniser");
        return;
    }
    const View& root = rootOf(fixture.editor->state());
    // The first frame fills the renderer's caches of scaled pictures; the user sees it before dragging.
    fixture.frame(1, root);
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    frames.reserve(4096);
    cpuFrames.reserve(4096);
    double direction = 1;
    for (auto _ : state) {
        direction = -direction; // back and forth, so the layer stays on the canvas
        const double cpuStart = threadCpuMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        fixture.frame(direction, root);
        const auto end = std::chrono::steady_clock::now();
        cpuFrames.push_back(threadCpuMilliseconds() - cpuStart);
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        benchmark::DoNotOptimize(fixture.target.constBits());
    }
    reportFrames(state, "", frames);
    reportFrames(state, "cpu_", cpuFrames);
}

// The whole editor screen, as the canvas item paints it.
void BM_DragFrameWholeScreen(benchmark::State& state) {
    dragFrames(state, [](EditorState& s) -> const View& { return *s.view; });
}
BENCHMARK(BM_DragFrameWholeScreen)->Unit(benchmark::kMillisecond);

// The canvas alone (its layers and the resize frame).
void BM_DragFrameCanvasOnly(benchmark::State& state) {
    dragFrames(state, [](EditorState& s) -> const View& { return s.canvasView(); });
}
BENCHMARK(BM_DragFrameCanvasOnly)->Unit(benchmark::kMillisecond);

// Opening the layers panel on the same 20 layers: every row's preview drawn from the live views at a
// tablet's cell size (161 x 109 points) at display scale 2, with nothing kept from before.
void BM_LayersPanelPreviewsFirstDrawn(benchmark::State& state) {
    DraggingEditor fixture;
    EditorState& s = fixture.editor->state();
    const auto layers = fixture.editor->layers();
    for (auto _ : state) {
        LayerPreviews previews(fixture.renderer, s.layersView(), DraggingEditor::kScale);
        for (const auto& layer : layers)
            benchmark::DoNotOptimize(previews.previewFor(layer, {161, 109}, 0).pixels.data());
    }
    state.counters["layers"] = static_cast<double>(layers.size());
}
BENCHMARK(BM_LayersPanelPreviewsFirstDrawn)->Unit(benchmark::kMillisecond);

// The rows read again (a row moved, an eye pressed): the previews come from the cache.
void BM_LayersPanelPreviewsKept(benchmark::State& state) {
    DraggingEditor fixture;
    EditorState& s = fixture.editor->state();
    const auto layers = fixture.editor->layers();
    LayerPreviews previews(fixture.renderer, s.layersView(), DraggingEditor::kScale);
    for (const auto& layer : layers) previews.previewFor(layer, {161, 109}, 0);
    for (auto _ : state) {
        for (const auto& layer : layers)
            benchmark::DoNotOptimize(previews.previewFor(layer, {161, 109}, 0).pixels.data());
    }
}
BENCHMARK(BM_LayersPanelPreviewsKept)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
