// Design content with the Qt codec: building the wallpaper strip of four-format mode (280 preview JPEGs
// decoded and drawn into their boxes, on one thread and on the background thread pool), and applying one
// wallpaper on an open editor (read, decode, trim, cut and size a 1200 x 628 JPEG).
//
// Uses the generated artwork of the build tree when it is there; otherwise stand-in JPEGs of the same
// sizes are written to a temporary folder first.
#include "content/ad_formats.h"
#include "content/content_catalogue.h"
#include "content/content_placement.h"
#include "content/resource_lookup.h"
#include "editor/project_editor.h"
#include "platform/files.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_queue.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace plakio;
using namespace plakio::content;

namespace {

// A main queue that background threads may post to; the benchmark thread runs what was posted.
class LockedMainQueue final : public MainQueue {
  public:
    // Takes the lock because pool threads post here while the benchmark thread may be swapping the
    // list out in runPosted. The ids come from pre-incrementing next_, so the first is 1.
    TimerId post(Task task) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
        return ++next_;
    }
    // Delayed work (the title alternation, animation completions) is not part of what is measured.
    TimerId after(double, Task) override { return ++next_; }
    // Repeating timers get an id like the rest, but their task is dropped, so it never runs.
    TimerId every(double, Task) override { return ++next_; }
    // Nothing is ever held for a timer, so there is nothing to cancel.
    void cancel(TimerId) override {}
    double now() const override { return 0; }

    // Swaps the list out under the lock, then runs the tasks outside it, so a task that posts
    // again neither deadlocks nor changes the vector being walked. It returns only when a swap
    // finds the list empty, so work posted by these tasks runs in the same call.
    void runPosted() {
        for (;;) {
            std::vector<Task> tasks;
            {
                std::lock_guard lock(mutex_);
                tasks.swap(posted_);
            }
            if (tasks.empty()) return;
            for (auto& task : tasks)
                task();
        }
    }

  private:
    // Guards posted_ between the posting threads and runPosted.
    std::mutex mutex_;
    std::vector<Task> posted_;
    TimerId next_ = 0;
};

// Fills a w x h image with opaque 0xAARRGGBB pixels: red follows x, green follows y and blue the
// diagonal, each shifted by the seed so that items differ. For example, with w 300 and seed 1, x
// 150 gives red (127 + 37) & 0xFF = 164. With transparentMargin, a border of w/6 and h/5 keeps the
// zero pixels of Image::filled.
Image gradient(int w, int h, int seed, bool transparentMargin = false) {
    Image image = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (transparentMargin && (x < w / 6 || x >= w - w / 6 || y < h / 5 || y >= h - h / 5)) continue;
            const auto r = static_cast<std::uint32_t>((x * 255 / w + seed * 37) & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 255 / h + seed * 91) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x + y) / 4 + seed * 13) & 0xFF);
            image.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return image;
}

// The artwork folder: the build tree's, or stand-ins of the generated sizes.
class Artwork {
  public:
    // Uses the build tree's folder only if both marker files are there; owned_ then stays false,
    // so the destructor leaves it alone. Otherwise it writes into a temporary folder named with
    // the process id, so runs at the same time do not share it.
    Artwork() {
        const std::filesystem::path built = PLAKIO_BUILD_RESOURCES_DIR;
        std::error_code ec;
        // The error_code overloads turn a missing or unreadable folder into false instead of an
        // exception.
        if (std::filesystem::exists(built / "prew-wp_70.jpg", ec) &&
            std::filesystem::exists(built / "wp1200x628_1.jpg", ec)) {
            folder_ = built;
            return;
        }
        folder_ =
            std::filesystem::temp_directory_path() / ("plakio-content-bench-" + std::to_string(::getpid()));
        owned_ = true;
        std::filesystem::create_directories(folder_);
        std::fprintf(stderr, "No generated artwork in %s; writing stand-ins to %s\n", built.c_str(),
                     folder_.c_str());
        const qt::QtImageCodec codec;
        const auto items = catalogueItems(kWallpaperTab);
        for (const auto& format : adFormats()) {
            // Previews are 300 points on their longer side, like the generated ones.
            const int pw = 300;
            // Keeps the format's aspect: a 1200 x 628 canvas gives lround(300 * 628 / 1200) = 157
            // pixels high.
            const int ph =
                static_cast<int>(std::lround(300 * format.canvasPixels.height / format.canvasPixels.width));
            for (std::size_t i = 0; i < items.size(); ++i)
                write(previewName(kWallpaperTab, items[i], &format) + ".jpg",
                      *codec.encodeJpeg(gradient(pw, ph, static_cast<int>(i)), 0.88));
        }
        // The full-size picture that BM_ApplyWallpaper applies, encoded at the same JPEG quality,
        // 0.88, as the previews.
        write("wp1200x628_1.jpg", *codec.encodeJpeg(gradient(1200, 628, 1), 0.88));
    }
    // Removes the folder only if this object wrote it. The error_code keeps a failed removal from
    // throwing.
    ~Artwork() {
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(folder_, ec);
    }
    // Copying is deleted, so only one object ever removes an owned folder.
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    void write(const std::string& name, const Bytes& bytes) { writeFileAtomically(folder_ / name, bytes); }

    std::filesystem::path folder_;
    bool owned_ = false;
};

// A function-local static, so the folder is found or written once, on the first benchmark that
// needs it, and removed when the program ends.
Artwork& artwork() {
    static Artwork instance;
    return instance;
}

// Every callback is empty; the catalogue only needs a delegate to call.
class NoCatalogueDelegate final : public ContentCatalogueDelegate {
  public:
    void catalogueWasDismissed(ContentCatalogue&, bool) override {}
    void toolSettingsAction() override {}
    void setTransparentBackground() override {}
    void importAction() override {}
};

// Arg 0: decoded one after another on this thread; 1: on the background thread pool.
void BM_AllFormatPreviews(benchmark::State& state) {
    const bool pool = state.range(0) == 1;
    LockedMainQueue main;
    Animator animator(main);
    MemorySettingsStore settings;
    testing::RecordingOverlay overlay;
    const DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    const qt::QtImageCodec codec;
    const BundleResources resources(artwork().folder());
    NoCatalogueDelegate delegate;
    testing::ManualBackgroundQueue oneThread;
    qt::QtBackgroundQueue threadPool;
    // The same catalogue code gets either queue. With the manual queue, nothing runs until drain()
    // is called on this thread.
    BackgroundQueue& background = pool ? static_cast<BackgroundQueue&>(threadPool) : oneThread;

    for (auto _ : state) {
        // A new catalogue each round, so each round builds all 280 previews itself.
        ContentCatalogue catalogue(
            CatalogueServices{main, background, animator, settings, overlay, device, codec, resources});
        catalogue.tabName = kWallpaperTab;
        catalogue.userProjectSize = {800, 600};
        catalogue.widthValue = 375;
        catalogue.heightValue = 200;
        catalogue.delegate = &delegate;
        catalogue.viewDidLoad();
        catalogue.viewWillAppear();
        // The background work has to finish before runPosted, because its results reach the main
        // queue only as posted tasks. Running the main queue earlier would leave thumbnails
        // unplaced and fail the count below.
        if (pool)
            threadPool.waitForDone();
        else
            oneThread.drain();
        main.runPosted();
        if (catalogue.loadedThumbnailCount() != 280) {
            state.SkipWithError("not every thumbnail was placed");
            break;
        }
    }
    // Counts 280 thumbnails per round, so the report gives a rate in thumbnails.
    state.SetItemsProcessed(state.iterations() * 280);
}
// Measured in real time, because with the pool the decoding happens on threads other than the
// timed one.
BENCHMARK(BM_AllFormatPreviews)
    ->ArgName("threadPool")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reports a 1200 x 628 project, the size of the wallpaper being applied.
class Delegate final : public editor::ProjectEditorDelegate {
  public:
    void editorDidSave(editor::ProjectEditor&) override {}
    void editorDidCancel(editor::ProjectEditor&) override {}
    void editorDidDelete(editor::ProjectEditor&) override {}
    void didPickTool(editor::ProjectEditor&, const std::string&) override {}
    unsigned long projectWidthValue() const override { return 1200; }
    void setProjectWidthValue(unsigned long) override {}
    unsigned long projectHeightValue() const override { return 628; }
    void setProjectHeightValue(unsigned long) override {}
};

// Wallpaper 1 of the 1200 x 628 format chosen on a new 1200 x 628 project.
void BM_ApplyWallpaper(benchmark::State& state) {
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator(clock);
    MemorySettingsStore settings;
    settings.setBool("downloaded", true);
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    const DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    const qt::QtImageCodec codec;
    testing::FakeRenderer renderer;
    testing::RecordingImagePicker picker;
    const BundleResources resources(artwork().folder());
    // A per-process documents folder for the editor, removed after the loop.
    const auto documents =
        std::filesystem::temp_directory_path() / ("plakio-content-bench-docs-" + std::to_string(::getpid()));
    Delegate delegate;

    auto editor = std::make_unique<editor::ProjectEditor>(editor::EditorServices{
        clock, animator, settings, alerts, overlay, device, codec, renderer, documents});
    auto placement =
        std::make_unique<ContentPlacement>(*editor, ContentServices{background, resources, picker});
    // The editor goes through load, will-appear and did-appear in that order. The clock then moves
    // on by 1 before the first press.
    editor->setDelegate(&delegate);
    editor->viewDidLoad();
    editor->viewWillAppear();
    editor->viewDidAppear();
    clock.advance(1);
    ContentCatalogue& catalogue = *placement->catalogue();
    const long wallpaperOne = selectionCode(2, 0);

    for (auto _ : state) {
        // Only the press is timed. The check and the undo below run with timing paused.
        catalogue.buttonPressed(wallpaperOne);
        state.PauseTiming();
        // A shown alert, or an active layer without a picture, means the apply failed, so the run
        // stops rather than timing a failure.
        if (!alerts.shown.empty() || !editor->activeImageView() || !editor->activeImageView()->image()) {
            state.SkipWithError("the wallpaper was not applied");
            break;
        }
        // Back to one empty layer, so every round does the same work.
        clock.runPending();
        editor->removeActiveLayer();
        clock.advance(1);
        state.ResumeTiming();
    }
    // The placement was built on *editor, so it is destroyed before the editor.
    placement.reset();
    editor.reset();
    std::error_code ec;
    std::filesystem::remove_all(documents, ec);
}
// Timing is reported in milliseconds.
BENCHMARK(BM_ApplyWallpaper)->Unit(benchmark::kMillisecond);

} // namespace
