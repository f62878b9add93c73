/*
 * Builds a complete editor state for the canvas-zoom tests, driven by a manual clock so timers and
 * animations run only when a test advances virtual time. CanvasHarness owns every service the
 * EditorState borrows. It wires the screen, scroll, canvas, touch and overlay views the zoom code
 * reaches, then builds the CanvasZoom on top of that state. RecordingSettings logs each write with
 * its virtual time, SizeOnlyDelegate supplies the project's pixel size, and ScratchDir gives each
 * test its own temporary directory. loadCanvas replays the load's zoom steps in their required
 * order and returns with the canvas locked.
 */
#pragma once
// An editor state with the views the canvas colours and zoom work on, in virtual time.
#include "editor/canvas_zoom.h"
#include "editor/editor_state.h"
#include "editor/scroll_view.h"
#include "editor/tool_settings.h"
#include "platform/device.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace plakio::editor::testing {

// A settings store that remembers every write with the virtual time it happened at.
class RecordingSettings final : public SettingsStore {
  public:
    // Keeps the clock by reference, so the clock must outlive the store; each write is stamped
    // with the clock's current virtual time.
    explicit RecordingSettings(const MainQueue& clock) : clock_(clock) {}
    struct Write {
        std::string key;
        SettingValue value;
        double time;
    };
    std::optional<SettingValue> value(const std::string& key) const override { return inner_.value(key); }
    void setValue(const std::string& key, SettingValue v) override {
        // log interleaves writes and synchronize calls in call order, so a test can check that a
        // write came before a flush.
        log.push_back("set " + key);
        // The value is copied into the record before it is moved into the inner store, because
        // after the move it would no longer hold the written value.
        writes.push_back({key, v, clock_.now()});
        inner_.setValue(key, std::move(v));
    }
    // Removals are passed on but neither logged nor recorded.
    void removeValue(const std::string& key) override { inner_.removeValue(key); }
    bool synchronize() override {
        log.push_back("synchronize");
        return inner_.synchronize();
    }
    // Forwarded from the inner store rather than counted here.
    int synchronizeCount() const { return inner_.synchronizeCount(); }
    // The boolean writes of one key, as (time, value).
    std::vector<std::pair<double, bool>> boolWrites(const std::string& key) const {
        std::vector<std::pair<double, bool>> out;
        // Values of any other type under the same key are skipped, so a key written once as a
        // number and once as a bool yields only the bool.
        for (const auto& w : writes)
            if (w.key == key && std::holds_alternative<bool>(w.value))
                out.emplace_back(w.time, std::get<bool>(w.value));
        return out;
    }
    // Public so tests can read them directly; writes holds every setValue in call order.
    std::vector<Write> writes;
    std::vector<std::string> log;

  private:
    const MainQueue& clock_;
    MemorySettingsStore inner_;
};

// A fresh directory per test, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        // Reads the running test's suite and test names, so a ScratchDir must be built while a
        // test is running.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id together keep different tests and parallel
        // processes from sharing a directory.
        path = std::filesystem::temp_directory_path() /
               ("plakio-editor-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        // Clears anything left under the same name by an earlier run before creating it, so each
        // test starts empty.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Copying is disabled so two objects never remove the same directory.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

// Ignores every editor callback and only stores the project's width and height in pixels, which
// the canvas code reads back; both start at 1080.
class SizeOnlyDelegate final : public ProjectEditorDelegate {
  public:
    void editorDidSave(ProjectEditor&) override {}
    void editorDidCancel(ProjectEditor&) override {}
    void editorDidDelete(ProjectEditor&) override {}
    void didPickTool(ProjectEditor&, const std::string&) override {}
    unsigned long projectWidthValue() const override { return width; }
    void setProjectWidthValue(unsigned long w) override { width = w; }
    unsigned long projectHeightValue() const override { return height; }
    void setProjectHeightValue(unsigned long h) override { height = h; }
    unsigned long width = 1080;
    unsigned long height = 1080;
};

// The screen view holds the scroll view (the canvas with the white background and the checkerboard
// behind it), the touch view with the zoom buttons, the text overlay and the title bar along the bottom.
struct CanvasHarness {
    // Heights in points: the text overlay sits this far up from the screen's bottom edge, and the
    // touch and scroll views stop this toolbar height short of the bottom.
    static constexpr double kOverlayHeight = 150;
    static constexpr double kTitleBarHeight = 44;
    static constexpr double kToolbarHeight = 50;

    // Declared first because the animator and the settings store take it by reference, and members
    // are built in declaration order.
    plakio::testing::ManualClock clock;
    Animator animator{clock};
    RecordingSettings settings{clock};
    plakio::testing::RecordingAlerts alerts;
    plakio::testing::RecordingOverlay overlay;
    DeviceInfo device;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    SizeOnlyDelegate delegate;
    // state and zoom come last so they are built after every service they borrow; zoom, declared
    // after state, is destroyed before it.
    std::unique_ptr<EditorState> state;
    std::unique_ptr<CanvasZoom> zoom;

    // The project size is given in pixels and stored in the delegate, where the canvas code reads
    // it.
    explicit CanvasHarness(Size projectPixels = {1080, 1080}, DeviceInfo info = {}) : device(info) {
        delegate.width = static_cast<unsigned long>(projectPixels.width);
        delegate.height = static_cast<unsigned long>(projectPixels.height);
        state = std::make_unique<EditorState>(
            EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer, {}});
        EditorState& s = *state;
        s.delegate = &delegate;
        const Size screen = device.screenSize;
        s.view = std::make_shared<View>(Rect{{0, 0}, screen});
        // On a 375 x 667 screen this gives the 617-point height the tests measure against.
        const double touchHeight = screen.height - kToolbarHeight;
        s.projectScrollView = makeProjectScrollView(Rect::make(0, 0, screen.width, touchHeight));
        s.whiteProjectBackground = std::make_shared<View>();
        s.checkerBoardImageView = std::make_shared<ImageView>();
        // The background and checkerboard go into the scroll view itself, beside the content view,
        // so zooming scales only the canvas and the zoom code has to re-frame them to match.
        s.projectScrollView->addSubview(s.whiteProjectBackground);
        s.projectScrollView->addSubview(s.checkerBoardImageView);
        s.projectScrollView->setContentView(s.canvas.canvasView);
        s.canvas.canvasView->addSubview(s.canvas.layersView);
        s.view->addSubview(s.projectScrollView);
        // The touch view covers the same area as the scroll view and is added after it.
        s.touchView = std::make_shared<View>(Rect::make(0, 0, screen.width, touchHeight));
        s.view->addSubview(s.touchView);
        // Both buttons start at the origin; setUpZoomButtons places them.
        s.zoomButtonPlus = std::make_shared<View>(Rect::make(0, 0, 50, 50));
        s.zoomButtonMinus = std::make_shared<View>(Rect::make(0, 0, 50, 50));
        s.view->addSubview(s.zoomButtonPlus);
        s.view->addSubview(s.zoomButtonMinus);
        s.textOverlayView = std::make_shared<View>(
            Rect::make(0, screen.height - kOverlayHeight, screen.width, kOverlayHeight));
        s.titleBar = std::make_shared<View>(Rect::make(0, 0, screen.width, kTitleBarHeight));
        s.view->addSubview(s.textOverlayView);
        s.view->addSubview(s.titleBar);
        s.toolSettings = std::make_shared<ToolSettings>();
        s.toolSettings->loadFromUserDefaults(settings);
        // As the load does for a new project: the canvas starts white.
        s.canvas.setCanvasColor(Color::defaultWhite());
        // Created last, once every view it reaches through the state is in place.
        zoom = std::make_unique<CanvasZoom>(s);
    }

    // Lets tests pass *h to the free functions that take an EditorState.
    EditorState& operator*() { return *state; }
    ScrollView& scroll() { return *state->projectScrollView; }
    View& canvasView() { return *state->canvas.canvasView; }

    // The zoom part of the editor's load: canvas geometry, limits, fit, then the lock 0.1 s later.
    void loadCanvas() {
        setUpCanvasFrame(*state);
        // Limits are computed before the checkerboard is framed and applied to the scroll view
        // afterwards; the fit then zooms within them.
        zoom->setUpLimits();
        frameCheckerboardToCanvas(*state);
        zoom->applyLimits();
        zoomCanvasToFit(*state);
        // The lambda captures this; advancing the clock at once runs it, so loadCanvas returns
        // locked and leaves nothing pending.
        clock.after(0.1, [this] {
            frameCheckerboardToCanvas(*state);
            zoom->lock();
        });
        clock.advance(0.1);
    }
};

} // namespace plakio::editor::testing
