/*
 * Builds the editor screen in a fixed order from viewDidLoad. It creates the views at the
 * project's size, then the layers and tools, then a new or loaded drawing, then the canvas frame
 * and zoom limits, then the first step and tab. finishLayout fits the canvas and, after a delay,
 * enables taps and locks the zoom. The other lifecycle callbacks keep settings: the first-use
 * flags, editing started, and tool settings on disappearing. Delayed work goes through `s_.after`.
 */
#include "editor/editor_load.h"

#include "app/settings_keys.h"
#include "editor/canvas_zoom.h"
#include "editor/project_editor.h"
#include "editor/editor_metrics.h"
#include "editor/editor_views.h"
#include "editor/exit_paths.h"
#include "editor/project_persistence.h"
#include "editor/scroll_view.h"
#include "editor/tool_settings.h"
#include "editor/undo_manager.h"
#include "editor/undo_steps.h"
#include "platform/log.h"
#include "storage/project_store.h"

namespace plakio::editor {

void EditorLoad::viewDidLoad() {
    // Nothing is built while the editor is being torn down.
    if (s_.isTearingDown) return;
    // The screen's views come first, with the canvas at the project's size, so that the layers made
    // below are created at the canvas's bounds.
    buildEditorViews(s_, editor_.screenSize());
    gestures_.setRoot(s_.view);
    // The default white applies only when no background colour was set up.
    if (!s_.canvas.setUpBackgroundColor) s_.canvas.setCanvasColor(Color::defaultWhite());
    editor_.setUpResizeAlpha(false);
    const DeviceInfo& device = s_.services.device;
    if (device.deviceClass() == DeviceClass::TallPhone) raiseBottomToolbar(s_, bottomToolbarRaise(device));

    // A stand-in label while the layers are set up; let go at the end of the load.
    s_.startEditingLabel(std::make_shared<TextStickerView>());
    editor_.hideResizeBorder();
    editor_.initializeLayers();
    editor_.initializeTools();
    // The tool settings are created fresh and filled from the settings store on every load.
    s_.toolSettings = std::make_shared<ToolSettings>();
    s_.toolSettings->loadFromUserDefaults(s_.services.settings);
    editor_.setupViewBackground();
    initializeDrawing();
    editor_.refreshToolTitleAndButton();

    // The first-use check is delayed. viewDidAppear runs it too, and its flag makes only the first
    // run count.
    s_.after(kFirstUseCheckDelay, [this] { animationFinished(); });

    if (device.idiom == Idiom::Pad) {
        raiseBottomToolbar(s_, bottomToolbarRaise(device));
        if (device.deviceClass() == DeviceClass::LargeTablet)
            s_.after(kLargeTabletRestyleDelay, [this] {
                if (s_.view && s_.bottomToolbar) s_.view->bringSubviewToFront(s_.bottomToolbar.get());
            });
    }

    // The canvas is sized after the drawing is loaded, so it uses the loaded project's pixel size.
    setUpCanvasFrame(s_);
    editor_.loadProjectBackgroundColor();
    // The white background is reframed after the project colour is loaded and the canvas is
    // centred.
    if (s_.whiteProjectBackground) s_.whiteProjectBackground->setFrame(s_.canvasView().frame());
    s_.layersView().setClipsToBounds(true);
    const Size pixels = s_.projectPixelSize();
    plakioLog("PROJECT SIZE: %lu %lu ", static_cast<unsigned long>(pixels.width),
              static_cast<unsigned long>(pixels.height));
    // The limits are set before finishLayout locks the zoom, so the maximum is read from the
    // unlocked scroll view.
    editor_.canvasZoom().setUpLimits();

    SettingsStore& settings = s_.services.settings;
    if (settings.boolForKey(keys::openCameraScreen)) {
        s_.after(kCameraPromptDelay, [this] {
            if (s_.hooks.showCameraPrompt) s_.hooks.showCameraPrompt();
        });
        settings.setBool(keys::openCameraScreen, false);
    }

    s_.enterStep(ContentStep::Wallpapers);
    // The original zoom is recorded after the step is entered and before gestures exist.
    if (s_.projectScrollView) s_.originalZoomScale = s_.projectScrollView->zoomScale();
    editor_.setUpGestures();
    s_.viewCenterPoint = s_.layersView().center();
    editor_.setUpExtraMenuButtons();
    editor_.applyResizeBorderForProjectSize();
    s_.undoManager = std::make_shared<UndoManager>(UndoSteps::kLevelsOfUndo);
    s_.after(kFirstResponderDelay, [this] { editor_.becomeFirstResponder(); });
    s_.holdResizeGestures(true);
    setUpZoomButtons(s_);
    finishLayout();

    s_.stopEditingLabel();
    s_.enterTab(kTabWallpaper);
    if (s_.hooks.openContentPicker) s_.hooks.openContentPicker(kWallpaperCatalogue);
}

void EditorLoad::finishLayout() {
    frameCheckerboardToCanvas(s_);
    // The kept limits are written back first, so the fit zoom falls within them.
    editor_.canvasZoom().applyLimits();
    zoomCanvasToFit(s_);
    s_.after(kUnlockTapsDelay, [this] {
        // The delayed block may run after teardown has begun; it stops if so.
        if (s_.isTearingDown) return;
        frameCheckerboardToCanvas(s_);
        s_.disableTapGestures = false;
        // From now on only the zoom buttons zoom the canvas: two fingers act on the layers.
        editor_.canvasZoom().lock();
        editor_.setUpResizeAlpha(true);
    });
}

void EditorLoad::initializeDrawing() {
    // A drawing ID means an existing project to load. Without one, a new drawing starts on white.
    if (s_.drawingID) {
        loadDrawingFromID();
        return;
    }
    s_.canvas.setCanvasColor(Color::defaultWhite());
    initializeNewDrawing();
}

void EditorLoad::initializeNewDrawing() {
    // A new drawing gets a fresh ID and one new layer.
    s_.drawingID = storage::ProjectStore::newDrawingID();
    s_.isNewDrawing = true;
    editor_.addNewLayer();
    editor_.hideResizeBorder();
}

void EditorLoad::loadDrawingFromID() {
    const auto status =
        editor::loadDrawingFromID(s_, s_.guarded([this] { editor_.updateLayerTapGestures(); }));
    editor_.hideResizeBorder();
    // A successful status ends here. A failure sets loadFailed and shows an error alert whose only
    // action is a cancel-style close button.
    if (status) return;
    s_.loadFailed = true;
    AlertRequest alert;
    alert.title = kLoadErrorTitle;
    alert.message = status.message;
    alert.style = AlertStyle::Error;
    alert.actions.push_back({kAlertCloseButton, AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

void EditorLoad::animationFinished() {
    SettingsStore& settings = s_.services.settings;
    // The downloaded flag makes this run only once across loads. Later calls return at once.
    if (settings.boolForKey(keys::downloaded)) return;
    settings.setBool(keys::downloaded, true);
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    s_.showFirstTimeInfo = true;
}

void EditorLoad::viewWillAppear() {
    s_.services.settings.setBool(keys::isStartedEditing, true);
    s_.services.progress.dismiss();
}

void EditorLoad::viewDidAppear() {
    animationFinished();
}

void EditorLoad::viewWillDisappear() {
    if (s_.hooks.dismissCurrentPopover) s_.hooks.dismissCurrentPopover();
    if (s_.toolSettings) {
        // The settings keep the last canvas colour as the tool's primary colour.
        s_.toolSettings->primaryColor = s_.canvas.canvasColor();
        s_.toolSettings->saveToUserDefaults(s_.services.settings);
    }
    SettingsStore& settings = s_.services.settings;
    // The brush tag is written back to 0 only when it is not 0 already.
    if (settings.integerForKey(keys::BrushTagValue) != 0) settings.setInteger(keys::BrushTagValue, 0);
}

} // namespace plakio::editor
