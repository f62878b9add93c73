#pragma once
// The editor screen's logic: one project from the moment the gallery opens it until it is saved,
// abandoned or deleted. The controller owns the editor's state and its collaborators and keeps the
// editor's operation names as its surface; each operation is carried out by the collaborator that owns
// that part of the behaviour (lifecycle, layer stack, tap selection, transforms, resize frame, undo steps,
// canvas zoom and colours, menu, exits, teardown).
#include "editor/canvas_background.h"
#include "editor/canvas_zoom.h"
#include "editor/drop_down_menu.h"
#include "editor/editor_actions.h"
#include "editor/editor_load.h"
#include "editor/editor_state.h"
#include "editor/exit_paths.h"
#include "editor/gesture_registry.h"
#include "editor/layer_commands.h"
#include "editor/layer_previews.h"
#include "editor/layer_selection.h"
#include "editor/layer_stack.h"
#include "editor/layer_transforms.h"
#include "editor/layers_panel.h"
#include "editor/layers_panel_reports.h"
#include "editor/resize_frame.h"
#include "editor/save_menu.h"
#include "editor/tool_settings.h"
#include "editor/undo_steps.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::editor {

class UndoManager;

class ProjectEditor final : public EditorActions {
  public:
    explicit ProjectEditor(EditorServices services);
    ~ProjectEditor() override;
    ProjectEditor(const ProjectEditor&) = delete;
    ProjectEditor& operator=(const ProjectEditor&) = delete;

    // --- Inputs, set before the screen loads ------------------------------------------------------
    const std::optional<std::string>& drawingID() const { return s_.drawingID; }
    void setDrawingID(std::optional<std::string> id) { s_.drawingID = std::move(id); }
    ProjectEditorDelegate* delegate() const { return s_.delegate; }
    void setDelegate(ProjectEditorDelegate* delegate) { s_.delegate = delegate; }
    EditorHooks& hooks() { return s_.hooks; }

    // The state every part works on, for the session, the other parts of the core and tests; the screens
    // read the editor through the operations below.
    EditorState& state() { return s_; }
    const EditorState& state() const { return s_; }

    // --- What the screen shows ----------------------------------------------------------------------
    // The screen's views have been made.
    bool isLoaded() const { return s_.view != nullptr; }
    // The editor's screen, the root of everything it shows (nothing before the load).
    View* screenView() const { return s_.view.get(); }
    // Behind the canvas until the first zoom: hidden while the screen is drawn, where the canvas paints
    // its own colour.
    View* canvasBackdrop() const { return s_.whiteProjectBackground.get(); }
    // The canvas that holds the layers, for turning a layer's point into the screen's.
    const View& layerContainer() const { return s_.layersView(); }
    const DeviceInfo& device() const { return s_.services.device; }
    double screenScale() const { return s_.screenScale(); }
    const std::string& activeTabName() const { return s_.activeTabName; }
    // The canvas colour and the surround's, as shown.
    const std::optional<Color>& canvasColor() const { return s_.canvasView().backgroundColor(); }
    const std::optional<Color>& surroundColor() const { return s_.view->backgroundColor(); }
    double zoomScale() const;
    // "Next" and the menu button take presses (a button counts as enabled while it takes touches).
    bool isNextEnabled() const { return !s_.nextButton || s_.nextButton->isUserInteractionEnabled(); }
    bool isMenuButtonEnabled() const {
        return !s_.extraMenuButton || s_.extraMenuButton->isUserInteractionEnabled();
    }
    bool isMenuOpen() const { return menu_.isOpen(); }
    // The bars' frames on the screen (nothing before the load).
    std::optional<Rect> titleBarFrame() const {
        return s_.titleBar ? std::optional<Rect>(s_.titleBar->frame()) : std::nullopt;
    }
    std::optional<Rect> toolbarFrame() const {
        return s_.bottomToolbar ? std::optional<Rect>(s_.bottomToolbar->frame()) : std::nullopt;
    }
    // The buttons that float over the canvas, each shown where the editor placed it.
    enum class FloatingButton { ResizeOk, ResizeDelete, ZoomPlus, ZoomMinus };
    std::shared_ptr<View> floatingButton(FloatingButton which) const;
    // The background colour panel while it is on the screen.
    std::shared_ptr<View> backgroundColorPanelView() const;
    // The transparent canvas's checkerboard, drawn at the screen's resolution by whoever has the pixels.
    void setCheckerboardPattern(ImageRef pattern);
    // The recognisers the editor attached to its views, for the touch dispatcher.
    GestureRegistry& gestures() { return gestures_; }
    // Undo and redo shortcuts act on this manager (nothing before the screen loaded).
    UndoManager* undoManager() const { return s_.undoManager.get(); }

    // --- Lifecycle --------------------------------------------------------------------------------
    void viewDidLoad() { load_.viewDidLoad(); }
    void viewWillAppear() { load_.viewWillAppear(); }
    void viewDidAppear() { load_.viewDidAppear(); }
    void viewWillDisappear() { load_.viewWillDisappear(); }
    void initializeDrawing() { load_.initializeDrawing(); }
    void initializeNewDrawing() { load_.initializeNewDrawing(); }
    void loadDrawingFromID() { load_.loadDrawingFromID(); }
    void animationFinished() { load_.animationFinished(); }
    void initializeTools();
    const std::vector<ToolEntry>& tools() const { return tools_; }
    void refreshToolTitleAndButton();
    const std::string& toolTitle() const { return toolTitle_; }
    const std::optional<std::string>& toolButtonImageName() const { return toolButtonImage_; }
    // The tool button opens the tool's settings, the background colour panel (its colour is the tool
    // settings' primary colour), and closes it again.
    void toolButtonPressed();
    // The size of the screen the editor is shown on, in points. Set before the screen loads, it is the size
    // the views are made for (else the device's screen size); set after, the views are laid out anew for
    // it under the device class in force then, and the canvas fitted into its new room. The project, its
    // layers, the selection, an open panel or menu and the undo history stay as they are.
    void viewWillTransitionToSize(Size size);
    Size screenSize() const;
    // The working area above the toolbar, where a pan counts (in the screen's points), and where the title
    // bar ends; for what stands over the editor's screen, such as the export chooser.
    Rect touchArea() const;
    double titleBarBottom() const;
    bool canBecomeFirstResponder() const { return true; }
    void becomeFirstResponder() { firstResponder_ = true; }
    bool isFirstResponder() const { return firstResponder_; }

    // --- Save, exit, delete, teardown ---------------------------------------------------------------
    void delayedSaveView() { exits_.delayedSaveView(); }
    void delayedSaveForTablet() { exits_.delayedSaveForTablet(); }
    bool saveCurrentDrawing() { return exits_.saveCurrentDrawing(); }
    void saveAndStay() { exits_.saveAndStay(); }
    void leaveForQuickAction() { exits_.leaveForQuickAction(); }
    void cancelConfirmation(Task left = {}, Task stayed = {}) {
        exits_.cancelConfirmation(std::move(left), std::move(stayed));
    }
    void deleteConfirmation() { exits_.deleteConfirmation(); }
    void deleteCurrentDrawing() { exits_.deleteCurrentDrawing(); }
    void tearDown();
    void removeSubViewsOfView(View& view);
    void removeAfterLayerViewDismiss();
    void dismissCurrentPopover();

    // --- Drop-down menu -----------------------------------------------------------------------------
    void setUpExtraMenuButtons();
    void initDefaultMenu() { menu_.initDefaultMenu(); }
    DropDownMenu& dropDownMenu() { return menu_; }
    // The save step's menu (Save, Share, Print, Email).
    SaveMenu& saveMenu() { return saveMenu_; }
    void showSaveMenu() { saveMenu_.showSaveMenu(); }
    bool didSelectMenuItem(MenuItemId id) { return menu_.didSelectItem(id); }
    bool isMenuItemDimmed(MenuItemId id) const;
    // The title bar: the project's own title, else the name of the step being taken.
    std::string screenTitle() const;
    // The project's own title (from "title.txt"), when it has one.
    const std::optional<std::string>& drawingTitle() const { return s_.canvas.drawingTitle; }
    // While held, the layers ignore pans, pinches and rotations (the first-use tour plays over them).
    void holdLayerGestures(bool held) { s_.disableGestures = held; }
    // The canvas at exactly these pixels, drawn as "flat.png" is; nothing before the screen has loaded.
    Image renderCanvas(int pixelWidth, int pixelHeight);
    void setMenuExpanding(bool expanding) { menu_.setExpanding(expanding); }

    // --- Layer stack --------------------------------------------------------------------------------
    void initializeLayers() { layers_.initializeLayers(); }
    void addNewLayer() override { layers_.addNewLayer(); }
    void addNewLayerVector() { layers_.addNewLayerVector(); }
    void initializeNewLayer(const storage::LayerRef& layer) override { layers_.initializeNewLayer(layer); }
    void sendLayerBackOnIndex(std::size_t n) { layers_.sendLayerBackOnIndex(n); }
    void sendLayerFront() { layers_.sendLayerFront(); }
    void sendLayerBack() { layers_.sendLayerBack(); }
    void removeActiveLayer() override {
        if (auto removed = layers_.removeActiveLayer()) undo_.registerRemoval(std::move(*removed));
    }
    std::optional<RemovedLayer> takeOutLayer(const storage::LayerRef& layer) override {
        return layers_.takeOutLayer(layer);
    }
    void putBackLayer(const RemovedLayer& removed) override { layers_.putBackLayer(removed); }
    bool moveLayerOneStep(const storage::LayerRef& layer, bool forward) override {
        return commands_.moveOneStep(layer, forward);
    }
    // The keyboard's edits of the picked layer (nudge, one place forward or back, duplicate).
    LayerCommands& layerCommands() { return commands_; }
    void checkIfAnyLayerPresent() { layers_.checkIfAnyLayerPresent(); }
    void setupLayerVisibility(storage::KVDrawingLayer& layer);
    ImageView* activeImageView() const override { return layers_.activeImageView(); }
    storage::LayerRef activeLayer() const { return layers_.activeLayer(); }
    void updateLayerTapGestures() override { selection_.updateLayerTapGestures(); }
    void highlightLayerWithTap(GestureRecognizer& recognizer) {
        selection_.highlightLayerWithTap(recognizer);
    }
    void setChromeEnabled(bool enabled) { selection_.setChromeEnabled(enabled); }
    const std::vector<storage::LayerRef>& layers() const { return s_.canvas.layers; }
    // The canvas as it is now, for a copy laid out elsewhere (other formats).
    const storage::DrawingCanvas& canvas() const { return s_.canvas; }
    const std::vector<std::shared_ptr<TextStickerView>>& labels() const { return s_.canvas.labels; }

    // --- Layers panel -------------------------------------------------------------------------------
    // The panel can open while the screen is up and no label is being typed.
    bool isLayersPanelAvailable() const;
    // The transition "LayersSegue": the panel gets the editor's own layer list, then the active index,
    // then the editor as its delegate. The drop-down menu folds first.
    void openLayersPanel();
    void closeLayersPanel();
    // The open panel and its previews; nothing while it is closed.
    LayersPanel* layersPanel() const { return layersPanel_.get(); }
    LayerPreviews* layerPreviews() const { return previews_.get(); }
    // Posts "RefreshTable": the layers changed outside the panel (an undo or a redo), so an open panel
    // draws its rows and previews again, with the active layer the editor has now.
    void postRefreshTable();
    LayersPanelReports& layersPanelReports() { return panelReports_; }

    // --- Transforms and resize frame ----------------------------------------------------------------
    void setUpGestures();
    void handlePan(PanGestureRecognizer& r) { transforms_.handlePan(r); }
    void handlePinch(PinchGestureRecognizer& r) { transforms_.handlePinch(r); }
    void handleRotate(RotationGestureRecognizer& r) { transforms_.handleRotate(r); }
    LayerTransforms& transforms() { return transforms_; }
    void setUpResizingStrokeBorder() override { frame_.setUpResizingStrokeBorder(); }
    void setUpResizingStrokeBorderOnly() override { frame_.setUpResizingStrokeBorderOnly(); }
    void updateStrokeBorder() override { frame_.updateStrokeBorder(); }
    void hideResizeBorder() override { frame_.hideResizeBorder(); }
    void resizeOkButtonPressed() override { frame_.resizeOkButtonPressed(); }
    void resizeDeleteButtonPressed() { frame_.resizeDeleteButtonPressed(); }
    bool isDeleteButtonAvailable() const { return frame_.isDeleteButtonAvailable(); }
    void setUpResizeAlpha(bool visible) { frame_.setUpResizeAlpha(visible); }
    void applyResizeBorderForProjectSize() { frame_.applyBorderForProjectSize(s_.projectPixelSize()); }
    ResizeFrame& resizeFrame() { return frame_; }
    const ResizeFrame& resizeFrame() const { return frame_; }

    // --- Undo ---------------------------------------------------------------------------------------
    void setTranslate(Point newCenter, View& view, Point undoCenter) override {
        undo_.setTranslate(newCenter, view, undoCenter);
    }
    void setTransform(const AffineTransform& newTransform, View& view,
                      const AffineTransform& undoTransform) override {
        undo_.setTransform(newTransform, view, undoTransform);
    }
    void undo();
    void redo();
    void deleteLayersOnDeleteLocation() override { undo_.deleteLayersOnDeleteLocation(); }

    // --- Canvas zoom and colours --------------------------------------------------------------------
    void setupViewBackground();
    void loadProjectBackgroundColor() { background_.loadProjectBackgroundColor(); }
    void showSurroundColorChooser() { background_.showSurroundColorChooser(); }
    // Folds an open drop-down menu first.
    void toolSettingsAction();
    void closeToolSettings() { background_.closeToolSettings(); }
    void setSelectedProjectColor(const Color& color) { background_.setSelectedProjectColor(color); }
    void setTransparentBackground() { background_.setTransparentBackground(); }
    CanvasBackground& canvasBackground() { return background_; }
    CanvasZoom& canvasZoom() { return zoom_; }
    const CanvasZoom& canvasZoom() const { return zoom_; }
    const CanvasBackground& canvasBackground() const { return background_; }
    View* viewForZoomingInScrollView();
    void centerScrollViewContents();
    void scrollViewDidEndZooming();
    void zoomPlusAction();
    void zoomMinusAction();
    void zoomActionEnd();

  private:
    EditorState s_;
    GestureRegistry gestures_;
    LayerStack layers_;
    LayerSelection selection_;
    ResizeFrame frame_;
    LayerTransforms transforms_;
    UndoSteps undo_;
    LayerCommands commands_;
    CanvasZoom zoom_;
    CanvasBackground background_;
    DropDownMenu menu_;
    ExitPaths exits_;
    SaveMenu saveMenu_;
    EditorLoad load_;
    LayersPanelReports panelReports_;
    // Declared after the state: it points into the state's layer list and goes first.
    std::unique_ptr<LayersPanel> layersPanel_;
    std::unique_ptr<LayerPreviews> previews_;
    std::vector<ToolEntry> tools_;
    std::string toolTitle_;
    std::optional<std::string> toolButtonImage_;
    bool firstResponder_ = false;
    std::optional<Size> screenSize_;
};

} // namespace plakio::editor
