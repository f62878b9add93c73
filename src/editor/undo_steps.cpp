#include "editor/undo_steps.h"

#include "editor/undo_manager.h"
#include "platform/log.h"

#include <vector>

namespace plakio::editor {

template <class Step> void UndoSteps::registerGroup(View& view, const Step& step) {
    UndoManager* history = s_.undoManager.get();
    if (!history) return;
    history->setGroupsByEvent(false);
    history->beginUndoGrouping();
    // Views are held weakly: a view removed from the canvas since is not brought back by undo.
    std::weak_ptr<View> target = view.weak_from_this();
    history->registerUndo([step, target] {
        if (auto v = target.lock()) step(*v);
    });
    // A label moves with its layer's image view, which the layer stack selects and frames by.
    for (const auto& layer : s_.canvas.layers) {
        if (layer->label.lock().get() != &view) continue;
        std::weak_ptr<View> layerView = layer->imageView;
        history->registerUndo([step, layerView] {
            if (auto v = layerView.lock()) step(*v);
        });
    }
    history->endUndoGrouping();
    history->setGroupsByEvent(false);
}

void UndoSteps::setTranslate(Point newCenter, View& view, Point undoCenter) {
    EditorActions& actions = actions_;
    registerGroup(
        view, [&actions, newCenter, undoCenter](View& v) { actions.setTranslate(undoCenter, v, newCenter); });
    park(view, newCenter);
}

void UndoSteps::park(View& view, Point newCenter) {
    const bool wasParked = view.center() == kDeleteLocation;
    view.setCenter(newCenter);
    // The parking place is a point of the canvas when the canvas is larger than it: a parked view is
    // hidden so that an undone addition never shows, saves or exports; back from there, it shows as its
    // layer says.
    if (newCenter == kDeleteLocation)
        view.setHidden(true);
    else if (wasParked)
        view.setHidden(!visibleAsItsLayerSays(view));
}

bool UndoSteps::visibleAsItsLayerSays(const View& view) const {
    for (const auto& layer : s_.canvas.layers)
        if (layer->imageView.lock().get() == &view || layer->label.lock().get() == &view)
            return layer->visible;
    return true;
}

bool isParked(const View& view) {
    return view.center() == kDeleteLocation;
}

void UndoSteps::setTransform(const AffineTransform& newTransform, View& view,
                             const AffineTransform& undoTransform) {
    EditorActions& actions = actions_;
    registerGroup(view, [&actions, newTransform, undoTransform](View& v) {
        actions.setTransform(undoTransform, v, newTransform);
    });
    view.setTransform(newTransform);
}

void UndoSteps::undo() {
    actions_.resizeOkButtonPressed();
    if (s_.undoManager) s_.undoManager->undo();
    actions_.updateStrokeBorder();
    s_.isUserTriggeringUndo = true;
}

void UndoSteps::redo() {
    if (s_.undoManager) s_.undoManager->redo();
    actions_.updateStrokeBorder();
}

void UndoSteps::deleteLayersOnDeleteLocation() {
    std::vector<storage::LayerRef> parked;
    const auto& layers = s_.canvas.layers;
    for (std::size_t i = layers.size(); i-- > 0;) {
        auto view = layers[i]->imageView.lock();
        if (!view || view->center() != s_.deletedUndoLayerCenterPoint) continue;
        plakioLog("Find And Delete Old Layers %d", static_cast<int>(i));
        parked.push_back(layers[i]);
    }
    // The undone addition leaves the project whole: its record and its label too. A record left behind
    // without its view would be saved as an empty layer, and its label with it, where nothing can
    // select either again.
    for (const auto& layer : parked)
        actions_.takeOutLayer(layer);
    s_.isUserTriggeringUndo = false;
}

void UndoSteps::registerRemoval(RemovedLayer removed) {
    UndoManager* history = s_.undoManager.get();
    if (!history) return;
    history->setGroupsByEvent(false);
    history->beginUndoGrouping();
    // The step holds the layer's views: nothing else keeps a deleted layer for it to bring back.
    history->registerUndo([this, removed] {
        actions_.putBackLayer(removed);
        registerPutBack(removed.record);
    });
    history->endUndoGrouping();
    history->setGroupsByEvent(false);
}

void UndoSteps::registerLayerMove(const storage::LayerRef& layer, bool forward) {
    UndoManager* history = s_.undoManager.get();
    if (!history) return;
    history->setGroupsByEvent(false);
    history->beginUndoGrouping();
    std::weak_ptr<storage::KVDrawingLayer> target = layer;
    history->registerUndo([this, target, forward] {
        if (auto record = target.lock()) actions_.moveLayerOneStep(record, forward);
    });
    history->endUndoGrouping();
    history->setGroupsByEvent(false);
}

void UndoSteps::registerPutBack(const storage::LayerRef& layer) {
    UndoManager* history = s_.undoManager.get();
    if (!history) return;
    history->setGroupsByEvent(false);
    history->beginUndoGrouping();
    std::weak_ptr<storage::KVDrawingLayer> target = layer;
    history->registerUndo([this, target] {
        if (auto record = target.lock())
            if (auto removed = actions_.takeOutLayer(record)) registerRemoval(std::move(*removed));
    });
    history->endUndoGrouping();
    history->setGroupsByEvent(false);
}

} // namespace plakio::editor
