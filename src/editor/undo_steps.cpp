#include "editor/undo_steps.h"

#include "editor/undo_manager.h"
#include "platform/log.h"

namespace plakio::editor {

template <class Step> void UndoSteps::registerGroup(View& view, const Step& step) {
    UndoManager* undo = s_.undoManager.get();
    if (!undo) return;
    undo->setGroupsByEvent(false);
    undo->beginUndoGrouping();
    // Views are held weakly: a view removed from the canvas since is not brought back by undo.
    std::weak_ptr<View> target = view.weak_from_this();
    if (s_.currentlyEditingLabel) {
        std::weak_ptr<View> layerView;
        if (ImageView* active = actions_.activeImageView()) layerView = active->weak_from_this();
        const auto labels = s_.canvas.labels;
        for (const auto& label : labels) {
            if (!label || label->center() != view.center()) continue;
            undo->registerUndo([step, target] {
                if (auto v = target.lock()) step(*v);
            });
            undo->registerUndo([step, layerView] {
                if (auto v = layerView.lock()) step(*v);
            });
        }
    } else {
        undo->registerUndo([step, target] {
            if (auto v = target.lock()) step(*v);
        });
    }
    undo->endUndoGrouping();
    undo->setGroupsByEvent(false);
}

void UndoSteps::setTranslate(Point newCenter, View& view, Point undoCenter) {
    EditorActions& actions = actions_;
    registerGroup(
        view, [&actions, newCenter, undoCenter](View& v) { actions.setTranslate(undoCenter, v, newCenter); });
    view.setCenter(newCenter);
}

void UndoSteps::setTransform(const AffineTransform& newTransform, View& view,
                             const AffineTransform& undoTransform) {
    EditorActions& actions = actions_;
    registerGroup(view, [&actions, newTransform, undoTransform](View& v) {
        actions.setTransform(undoTransform, v, newTransform);
    });
    view.setTransform(newTransform);
}

void UndoSteps::undoNew() {
    actions_.resizeOKButtonPressed();
    if (s_.undoManager) s_.undoManager->undo();
    actions_.updateStrokeBorder();
    s_.isUserTriggeringUndo = true;
}

void UndoSteps::redoNew() {
    if (s_.undoManager) s_.undoManager->redo();
    actions_.updateStrokeBorder();
}

void UndoSteps::deleteLayersOnDeleteLocation() {
    const auto& layers = s_.canvas.layers;
    for (std::size_t i = layers.size(); i-- > 0;) {
        auto view = layers[i]->imageView.lock();
        if (!view || view->center() != s_.deletedUndoLayerCenterPoint) continue;
        plakioLog("Find And Delete Old Layers %d", static_cast<int>(i));
        // The record stays; without its view it saves as an empty layer.
        view->removeFromSuperview();
    }
    s_.isUserTriggeringUndo = false;
}

} // namespace plakio::editor
