/*
 * Forwards each editor operation to the collaborator that owns it, and every collaborator is built
 * over the one EditorState. It also owns the tool list, the tool title and button image, a
 * screen-size override, and the layers panel with its previews. The panel and previews are made
 * together on opening and dropped together on closing and teardown. Undo and redo re-send the
 * editor's active index to an open panel before asking it to redraw, so its rows follow the
 * history.
 */
#include "editor/project_editor.h"

#include "app/settings_keys.h"

#include "editor/canvas_background.h"
#include "editor/canvas_zoom.h"
#include "editor/scroll_view.h"
#include "editor/editor_teardown.h"
#include "editor/editor_views.h"
#include "editor/undo_manager.h"
#include "storage/drawing_folder.h"

#include <cmath>

namespace plakio::editor {

// Members are initialised in declaration order, so s_ exists before every collaborator that binds
// to it. The same order means commands_ gets layers_ and undo_ after both are built.
ProjectEditor::ProjectEditor(EditorServices services)
    : s_(std::move(services)), layers_(s_, *this), selection_(s_, *this, gestures_), frame_(s_, *this),
      transforms_(s_, *this, gestures_), undo_(s_, *this), commands_(s_, *this, layers_, undo_), zoom_(s_), background_(s_), menu_(s_), exits_(s_, *this),
      saveMenu_(s_, *this), load_(s_, *this, gestures_), panelReports_(s_, *this) {}

ProjectEditor::~ProjectEditor() = default;

void ProjectEditor::initializeTools() {
    tools_ = defaultToolList();
}

void ProjectEditor::refreshToolTitleAndButton() {
    // With no tool settings, the title and button image keep their last values.
    if (!s_.toolSettings) return;
    toolTitle_ = updateDrawingToolTitle(*s_.toolSettings);
    toolButtonImage_ = updateDrawingToolButton(tools_, *s_.toolSettings);
}

void ProjectEditor::toolButtonPressed() {
    if (!s_.view || s_.isTearingDown) return;
    // A second press puts the panel away as its own close button does.
    if (const auto& panel = background_.panel()) {
        panel->closeButtonPressed();
        return;
    }
    toolSettingsAction();
}

void ProjectEditor::toolSettingsAction() {
    if (!s_.view) return;
    menu_.fold();
    background_.toolSettingsAction();
}

void ProjectEditor::undo() {
    undo_.undo();
    postRefreshTable();
}

void ProjectEditor::redo() {
    undo_.redo();
    postRefreshTable();
}

bool ProjectEditor::isLayersPanelAvailable() const {
    if (!s_.view || s_.isTearingDown) return false;
    // While a label is typed the chrome waits, and so does the panel.
    return !s_.nextButton || s_.nextButton->isUserInteractionEnabled();
}

void ProjectEditor::openLayersPanel() {
    // A second open while a panel is up does nothing, so the first panel keeps its edit mode and
    // active record.
    if (layersPanel_ || !isLayersPanelAvailable()) return;
    menu_.fold();
    // The previews draw from the layer container at the screen's scale.
    previews_ = std::make_unique<LayerPreviews>(s_.services.renderer, s_.layersView(), s_.screenScale());
    layersPanel_ = std::make_unique<LayersPanel>(s_.services.queue);
    layersPanel_->setLayers(s_.canvas.layers);
    layersPanel_->setActiveLayerIndex(s_.activeLayerIndex);
    layersPanel_->setDelegate(&panelReports_);
    // "AnimateView" is read once: the next opening comes in as usual.
    if (s_.services.settings.boolForKey(keys::AnimateView)) {
        s_.services.settings.setBool(keys::AnimateView, false);
        layersPanel_->setEntrance(kLayersPanelSlowEntrance);
    }
    layersPanel_->onClose = [this] { closeLayersPanel(); };
}

void ProjectEditor::closeLayersPanel() {
    // The panel goes before the previews it is shown with.
    layersPanel_.reset();
    previews_.reset();
}

void ProjectEditor::postRefreshTable() {
    if (!layersPanel_) return;
    // The index is sent before the refresh, so the panel's active record is the one the undo or
    // redo left active.
    layersPanel_->setActiveLayerIndex(s_.activeLayerIndex);
    layersPanel_->refreshTable();
}

void ProjectEditor::viewWillTransitionToSize(Size size) {
    // Zero, negative, NaN and infinite sizes are ignored; for example {0, 800} changes nothing.
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return;
    // Kept even before the load, so screenSize reports it and the first layout uses it.
    screenSize_ = size;
    if (!s_.view || s_.isTearingDown) return;
    layoutEditorViews(s_, size);
    frame_.placeButtons();
    menu_.layOut();
    background_.layOutPanel();
    zoom_.refitToScreen();
    if (s_.hooks.screenDidResize) s_.hooks.screenDidResize();
}

Size ProjectEditor::screenSize() const {
    return screenSize_.value_or(s_.services.device.screenSize);
}

double ProjectEditor::zoomScale() const {
    // 1 before the scroll view exists.
    return s_.projectScrollView ? s_.projectScrollView->zoomScale() : 1;
}

std::shared_ptr<View> ProjectEditor::floatingButton(FloatingButton which) const {
    switch (which) {
    case FloatingButton::ResizeOk: return s_.resizeOkButton;
    case FloatingButton::ResizeDelete: return s_.resizeDeleteButton;
    case FloatingButton::ZoomPlus: return s_.zoomButtonPlus;
    case FloatingButton::ZoomMinus: return s_.zoomButtonMinus;
    }
    // Reached only for a value outside the listed buttons.
    return nullptr;
}

std::shared_ptr<View> ProjectEditor::backgroundColorPanelView() const {
    if (!s_.view) return nullptr;
    View* tagged = s_.view->viewWithTag(kBackgroundColorPanelTag);
    // The screen view itself is never returned as the panel.
    if (!tagged || tagged == s_.view.get()) return nullptr;
    return tagged->shared_from_this();
}

void ProjectEditor::setCheckerboardPattern(ImageRef pattern) {
    if (s_.checkerBoardImageView) s_.checkerBoardImageView->setPatternImage(std::move(pattern));
}

Image ProjectEditor::renderCanvas(int pixelWidth, int pixelHeight) {
    storage::DrawingCanvas& canvas = s_.canvas;
    // Before the load, or after teardown, the result is an empty image.
    if (!canvas.layersView || !canvas.canvasView) return {};
    return canvas.render(s_.services.renderer, s_.screenScale(), std::pair{pixelWidth, pixelHeight});
}

Rect ProjectEditor::touchArea() const {
    if (s_.touchView) return s_.touchView->frame();
    if (!s_.view) return {};
    const Size screen = s_.view->bounds().size;
    // Without a touch view, the area runs from the screen's top to the toolbar's top. Example: a
    // toolbar starting at 740 on an 800-high screen gives 0, 0, width, 740.
    return Rect::make(0, 0, screen.width, s_.bottomToolbar ? s_.bottomToolbar->frame().minY() : screen.height);
}

double ProjectEditor::titleBarBottom() const {
    // 0 until the title bar exists.
    return s_.titleBar ? s_.titleBar->frame().maxY() : 0;
}

void ProjectEditor::setupViewBackground() {
    background_.setupViewBackground();
    // The tool title and button are read after the background is set up.
    refreshToolTitleAndButton();
}

void ProjectEditor::tearDown() {
    // The panel and its previews go before the state's views are torn down.
    closeLayersPanel();
    zoom_.stopHolding();
    editor::tearDown(s_, gestures_);
    tools_.clear();
}

void ProjectEditor::removeSubViewsOfView(View& view) {
    editor::removeSubViewsOfView(view);
}

void ProjectEditor::removeAfterLayerViewDismiss() {
    editor::removeAfterLayerViewDismiss(s_);
}

void ProjectEditor::dismissCurrentPopover() {
    if (s_.hooks.dismissCurrentPopover) s_.hooks.dismissCurrentPopover();
}

void ProjectEditor::setUpExtraMenuButtons() {
    menu_.setUpExtraMenuButtons({
        {MenuItemId::Exit, [this] { cancelConfirmation(); }},
        {MenuItemId::Export,
         [this] {
             if (s_.hooks.showShareBubbles) s_.hooks.showShareBubbles();
             menu_.fold();
         }},
        {MenuItemId::AllFormats,
         [this] {
             menu_.fold();
             if (s_.hooks.showAllFormats) s_.hooks.showAllFormats();
         }},
        {MenuItemId::Save, [this] { exits_.menuSave(); }},
        {MenuItemId::Redo, [this] { redo(); }},
        {MenuItemId::Undo, [this] { undo(); }},
        {MenuItemId::LayerBack, [this] { sendLayerBack(); }},
        {MenuItemId::LayerFront, [this] { sendLayerFront(); }},
        {MenuItemId::ViewColor,
         [this] {
             showSurroundColorChooser();
             menu_.fold();
         }},
        {MenuItemId::Delete,
         [this] {
             menu_.fold();
             deleteConfirmation();
         }},
    });
}

std::string ProjectEditor::screenTitle() const {
    // The save menu's title comes first, then a non-empty project title, then the step's name.
    if (saveMenu_.isOpen()) return kSaveMenuTitle;
    const auto& title = s_.canvas.drawingTitle;
    if (title && !title->empty()) return *title;
    return titleForStep(s_.activeStep);
}

bool ProjectEditor::isMenuItemDimmed(MenuItemId id) const {
    const UndoManager* history = undoManager();
    // Without an undo manager, undo and redo both count as unavailable.
    return editor::isMenuItemDimmed(id, history && history->canUndo(), history && history->canRedo());
}

void ProjectEditor::setupLayerVisibility(storage::KVDrawingLayer& layer) {
    storage::DrawingFolder::setupLayerVisibility(layer);
}

void ProjectEditor::setUpGestures() {
    selection_.installCanvasTap();
    transforms_.setUpGestures();
}

View* ProjectEditor::viewForZoomingInScrollView() {
    return editor::viewForZoomingInScrollView(s_);
}
void ProjectEditor::centerScrollViewContents() {
    editor::centerScrollViewContents(s_);
}
void ProjectEditor::scrollViewDidEndZooming() {
    editor::scrollViewDidEndZooming(s_);
}
void ProjectEditor::zoomPlusAction() {
    zoom_.pressPlus();
}
void ProjectEditor::zoomMinusAction() {
    zoom_.pressMinus();
}
void ProjectEditor::zoomActionEnd() {
    zoom_.release();
}

} // namespace plakio::editor
