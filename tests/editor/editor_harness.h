#pragma once
// A whole editor in virtual time: recording services, a delegate that notes when it was told what, a
// documents directory of its own, captured log lines, and drivers for taps and gestures.
#include "editor/project_editor.h"
#include "editor/editor_state.h"
#include "editor/scroll_view.h"
#include "editor/undo_manager.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"
#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plakio::editor::harness {

class RecordingDelegate final : public ProjectEditorDelegate {
  public:
    struct Call {
        std::string what;
        double at;
    };
    RecordingDelegate(const MainQueue& clock, unsigned long width, unsigned long height)
        : clock_(clock), width_(width), height_(height) {}

    void editorDidSave(ProjectEditor&) override {
        calls.push_back({"save", clock_.now()});
    }
    void editorDidCancel(ProjectEditor&) override {
        calls.push_back({"cancel", clock_.now()});
    }
    void editorDidDelete(ProjectEditor&) override {
        calls.push_back({"delete", clock_.now()});
    }
    void didPickTool(ProjectEditor&, const std::string&) override {
        calls.push_back({"tool", clock_.now()});
    }
    unsigned long projectWidthValue() const override { return width_; }
    void setProjectWidthValue(unsigned long w) override { width_ = w; }
    unsigned long projectHeightValue() const override { return height_; }
    void setProjectHeightValue(unsigned long h) override { height_ = h; }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back(c.what);
        return out;
    }
    std::vector<Call> calls;

  private:
    const MainQueue& clock_;
    unsigned long width_;
    unsigned long height_;
};

// Everything an editor needs, kept for a whole test so that a second editor can reopen the first one's
// project.
class EditorWorld {
  public:
    explicit EditorWorld(DeviceInfo deviceInfo = phone()) : device(deviceInfo) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        documents = std::filesystem::temp_directory_path() /
                    ("plakio-controller-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                     std::to_string(::getpid()));
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        previousSink_ = setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~EditorWorld() {
        setLogSink(previousSink_);
        std::error_code ec;
        std::filesystem::remove_all(documents, ec);
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    static DeviceInfo phone() { return {Idiom::Phone, {375, 667}, 2, 0, false}; }
    static DeviceInfo tallPhone() { return {Idiom::Phone, {390, 844}, 3, 34, false}; }
    static DeviceInfo tablet() { return {Idiom::Pad, {768, 1024}, 2, 0, false}; }

    EditorServices services() {
        return EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer, documents, trash};
    }

    // An editor as the gallery opens it: inputs set, loaded, shown, and the load's delayed steps run.
    std::unique_ptr<ProjectEditor> open(RecordingDelegate& delegate,
                                                  std::optional<std::string> drawingID = std::nullopt) {
        auto editor = std::make_unique<ProjectEditor>(services());
        editor->setDrawingID(std::move(drawingID));
        editor->setDelegate(&delegate);
        editor->viewDidLoad();
        editor->viewWillAppear();
        editor->viewDidAppear();
        clock.advance(0.5);
        return editor;
    }

    std::filesystem::path drawings() const { return documents / "drawings"; }

    size_t logCount(const std::string& line) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    testing::ManualClock clock;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    DeviceInfo device;
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    std::filesystem::path documents;
    // Where deleted projects go; none unless a test gives one.
    Trash* trash = nullptr;
    std::vector<std::string> log;

  private:
    LogSink previousSink_;
};

inline ImageRef solidImage(int w = 4, int h = 4, std::uint32_t argb = 0xFF336699) {
    return std::make_shared<const Image>(Image::filled(w, h, argb));
}

// Puts content into a new layer of the tab's kind the way the catalogue does: an image at a frame in the
// layer container, one undo step that parks it at the delete location, the frame shown on it.
inline ImageView& placeContent(ProjectEditor& editor, const std::string& tab, const Rect& frame) {
    EditorState& s = editor.state();
    s.activeTabName = tab;
    editor.addNewLayer();
    ImageView& view = *editor.activeImageView();
    view.setImage(solidImage());
    view.setFrame(frame);
    editor.setTranslate(view.center(), view, kDeleteLocation);
    s.deletedUndoLayerCenterPoint = kDeleteLocation;
    s.didUserMakeChanges = true;
    editor.updateStrokeBorder();
    editor.updateLayerTapGestures();
    return view;
}

// Where a point of the layer container is on the screen (the window's coordinates).
inline Point windowPointOf(ProjectEditor& editor, Point inLayerContainer) {
    return editor.state().layersView().convertPoint(inLayerContainer, nullptr);
}

// A finger down and up at a point of the layer container, through the editor's touch dispatcher.
inline void tapAt(ProjectEditor& editor, testing::ManualClock& clock, Point inLayerContainer,
                  int id = 1) {
    TouchDispatcher* touches = editor.gestures().dispatcher();
    ASSERT_NE(touches, nullptr);
    const Point p = windowPointOf(editor, inLayerContainer);
    touches->handleTouch({id, TouchPhase::Began, p, clock.now()});
    clock.advance(0.05);
    touches->handleTouch({id, TouchPhase::Ended, p, clock.now()});
}

// One finger dragged from a window point through the given steps, then lifted.
inline void dragFinger(ProjectEditor& editor, testing::ManualClock& clock, Point from,
                       const std::vector<Point>& steps, int id = 1) {
    TouchDispatcher* touches = editor.gestures().dispatcher();
    ASSERT_NE(touches, nullptr);
    Point p = from;
    touches->handleTouch({id, TouchPhase::Began, p, clock.now()});
    for (Point d : steps) {
        clock.advance(0.016);
        p = p.translated(d.x, d.y);
        touches->handleTouch({id, TouchPhase::Moved, p, clock.now()});
    }
    clock.advance(0.016);
    touches->handleTouch({id, TouchPhase::Ended, p, clock.now()});
}

// Two fingers following `positions(t)` (window points, t from 0 to 1) over a number of frames, then lifted
// where they are.
inline void twoFingers(ProjectEditor& editor, testing::ManualClock& clock,
                       const std::function<std::pair<Point, Point>(double t)>& positions, int frames = 20) {
    TouchDispatcher* touches = editor.gestures().dispatcher();
    ASSERT_NE(touches, nullptr);
    auto [a, b] = positions(0);
    touches->handleTouches({{1, TouchPhase::Began, a, clock.now()}, {2, TouchPhase::Began, b, clock.now()}});
    for (int i = 1; i <= frames; ++i) {
        clock.advance(0.016);
        std::tie(a, b) = positions(static_cast<double>(i) / frames);
        touches->handleTouches(
            {{1, TouchPhase::Moved, a, clock.now()}, {2, TouchPhase::Moved, b, clock.now()}});
    }
    clock.advance(0.016);
    touches->handleTouches({{1, TouchPhase::Ended, a, clock.now()}, {2, TouchPhase::Ended, b, clock.now()}});
}

// Drives the pan recogniser's states directly: began with the first step, changed for the others, ended.
inline void drivePan(ProjectEditor& editor, Point windowLocation, const std::vector<Point>& steps) {
    PanGestureRecognizer& pan = *editor.transforms().panRecognizer();
    Point location = windowLocation;
    for (size_t i = 0; i < steps.size(); ++i) {
        location = location.translated(steps[i].x, steps[i].y);
        pan.setLocationInWindow(location);
        pan.setWindowTranslation(steps[i]);
        pan.setState(i == 0 ? GestureState::Began : GestureState::Changed);
    }
    pan.setWindowTranslation({0, 0});
    pan.setState(GestureState::Ended);
}

inline void drivePinch(ProjectEditor& editor, const std::vector<double>& scales) {
    PinchGestureRecognizer& pinch = *editor.transforms().pinchRecognizer();
    for (size_t i = 0; i < scales.size(); ++i) {
        pinch.setScale(scales[i]);
        pinch.setState(i == 0 ? GestureState::Began : GestureState::Changed);
    }
    pinch.setScale(1);
    pinch.setState(GestureState::Ended);
}

inline void driveRotation(ProjectEditor& editor, const std::vector<double>& angles) {
    RotationGestureRecognizer& rotation = *editor.transforms().rotationRecognizer();
    for (size_t i = 0; i < angles.size(); ++i) {
        rotation.setRotation(angles[i]);
        rotation.setState(i == 0 ? GestureState::Began : GestureState::Changed);
    }
    rotation.setRotation(0);
    rotation.setState(GestureState::Ended);
}

inline std::string tabForKind(const std::string& kind) {
    if (kind == storage::kLayerWallpaper) return kTabWallpaper;
    if (kind == storage::kLayerBrand) return kTabBrand;
    if (kind == storage::kLayerText) return kTabText;
    return "Save";
}

// Replaces the editor's layers with records of the given kinds, front to back; a record's identifier is
// its kind and its position, and a "Text" record gets a label on its image view,
// linked to the record.
inline void setStack(ProjectEditor& editor, const std::vector<std::string>& kinds) {
    EditorState& s = editor.state();
    s.layersView().removeAllSubviews();
    s.canvas.layers.clear();
    s.canvas.labels.clear();
    s.currentlyEditingLabel.reset();
    for (size_t i = kinds.size(); i-- > 0;) {
        auto layer = std::make_shared<storage::KVDrawingLayer>();
        s.activeTabName = tabForKind(kinds[i]);
        s.canvas.layers.insert(s.canvas.layers.begin(), layer);
        editor.initializeNewLayer(layer);
        layer->layerID = kinds[i] + std::to_string(i);
        auto view = layer->imageView.lock();
        view->setImage(harness::solidImage());
        view->setFrame(Rect::make(10.0 * static_cast<double>(i), 10, 50, 50));
        if (kinds[i] == storage::kLayerText) {
            auto label = std::make_shared<TextStickerView>(Rect::make(0, 0, 40, 20));
            label->setCenter(view->center());
            label->label().text = layer->layerID;
            layer->label = label;
            s.canvas.labels.insert(s.canvas.labels.begin(), label);
            s.layersView().addSubview(label);
        }
    }
    s.activeLayerIndex = 0;
}

// Names of the layers, front to back.
inline std::vector<std::string> layerNames(const ProjectEditor& editor) {
    std::vector<std::string> out;
    for (const auto& layer : editor.layers())
        out.push_back(layer->layerName);
    return out;
}

} // namespace plakio::editor::harness
