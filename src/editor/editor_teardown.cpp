/*
 * Takes an editor's screen apart in a fixed order. Images are dropped from the layer views first.
 * Then subviews are detached from the canvas, the layer container, the touch view, the active
 * layer's view, the scroll view and the screen. After that, layers, labels, undo actions, tool
 * settings and recognisers are let go. Last, every view pointer is reset before the owner is asked
 * to dismiss the screen; isTearingDown is set before anything is removed.
 */
#include "editor/editor_teardown.h"

#include "editor/scroll_view.h"
#include "editor/tool_settings.h"
#include "editor/undo_manager.h"
#include "platform/log.h"

namespace plakio::editor {

void removeSubViewsOfView(View& view) {
    // The children are copied first because removing each one from its superview changes the list
    // being walked.
    const auto children = view.subviews();
    for (const auto& child : children)
        child->removeFromSuperview();
}

void removeAfterLayerViewDismiss(EditorState& state) {
    if (!state.view) return;
    // Comparing against the screen keeps a tag match on the screen itself from removing the whole
    // screen.
    if (View* picker = state.view->viewWithTag(kCatalogueViewTag); picker && picker != state.view.get())
        picker->removeFromSuperview();
}

void tearDown(EditorState& state, GestureRegistry& gestures) {
    state.isTearingDown = true;
    auto& layers = state.canvas.layers;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (auto view = (*it)->imageView.lock()) view->setImage(nullptr);

    std::shared_ptr<ImageView> active;
    // The active layer's view is taken while the layers still exist, and only when the index is in
    // range. An out-of-range index leaves it null, and its subviews are then not touched.
    if (state.activeLayerIndex < layers.size()) active = layers[state.activeLayerIndex]->imageView.lock();
    removeSubViewsOfView(state.canvasView());
    removeSubViewsOfView(state.layersView());
    if (state.touchView) removeSubViewsOfView(*state.touchView);
    if (active) removeSubViewsOfView(*active);

    layers.clear();
    state.canvas.labels.clear();
    state.currentlyEditingLabel.reset();

    if (state.projectScrollView) removeSubViewsOfView(*state.projectScrollView);
    if (state.view) {
        removeSubViewsOfView(*state.view);
        for (int tag : kTeardownOverlayTags)
            if (View* overlay = state.view->viewWithTag(tag); overlay && overlay != state.view.get())
                overlay->removeFromSuperview();
    }

    // Undo actions are emptied, but the manager itself is kept, whereas the tool settings are
    // dropped.
    if (state.undoManager) state.undoManager->removeAllActions();
    state.toolSettings.reset();
    state.textOverlayView.reset();
    gestures.clear();

    // The screen leaves its superview before its pointer is reset.
    if (state.view) state.view->removeFromSuperview();
    state.view.reset();
    state.projectScrollView.reset();
    state.whiteProjectBackground.reset();
    state.checkerBoardImageView.reset();
    state.touchView.reset();
    state.resizingBorderView.reset();
    state.resizeOkButton.reset();
    state.resizeDeleteButton.reset();
    state.zoomButtonPlus.reset();
    state.zoomButtonMinus.reset();
    state.bottomToolbar.reset();
    state.titleBar.reset();
    state.nextButton.reset();
    state.extraMenuButton.reset();
    state.defaultDropDownMenu.reset();

    // Dismissal is asked for only after all views are released; with no hook set, nothing
    // dismisses the screen.
    if (state.hooks.dismissScreen) state.hooks.dismissScreen();
    plakioLog("Old Views released from memory");
}

} // namespace plakio::editor
