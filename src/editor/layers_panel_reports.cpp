/*
 * Carries out the editor's side of each panel report on the shared EditorState and EditorActions.
 * An added record is initialised and named for the open tab. A deleted one loses its image view
 * and label. A move restacks the container's subviews, a visibility or transparency change is
 * applied to the view and label, and an activation moves the resize frame. Each report except
 * activation marks user changes. Add, delete and move then refresh the layer tap gestures.
 */
#include "editor/layers_panel_reports.h"

#include "editor/layer_stack.h"
#include "editor/undo_steps.h"

#include <algorithm>
#include <vector>

namespace plakio::editor {

std::string panelLayerKindForTab(const std::string& activeTabName) {
    std::string kind = layerKindForTab(activeTabName);
    // Example: if the tab's kind is the text kind, the layer gets the extra kind instead; any
    // other kind passes through.
    return kind == storage::kLayerText ? storage::kLayerExtra : kind;
}

void LayersPanelReports::stopEditingLabel() {
    if (!s_.currentlyEditingLabel) return;
    // The label stops taking touches before the state's own stopEditingLabel runs.
    s_.currentlyEditingLabel->setUserInteractionEnabled(false);
    s_.stopEditingLabel();
}

void LayersPanelReports::didRenameLayer(LayersPanel&, const storage::LayerRef&) {
    s_.markUserChanges();
}

void LayersPanelReports::didChangeLayerTransparency(LayersPanel&, const storage::LayerRef& layer) {
    if (!layer) return;
    applyVisibility(*layer);
    s_.markUserChanges();
}

void LayersPanelReports::didAddLayer(LayersPanel&, const storage::LayerRef& layer) {
    if (!layer) return;
    actions_.initializeNewLayer(layer);
    // Set after initializeNewLayer, so the tab's kind is the name the layer keeps, whatever
    // initialisation wrote.
    layer->layerName = panelLayerKindForTab(s_.activeTabName);
    s_.markUserChanges();
    actions_.updateLayerTapGestures();
}

void LayersPanelReports::didDeleteLayer(LayersPanel&, const storage::LayerRef& layer) {
    if (!layer) return;
    if (auto view = layer->imageView.lock()) view->removeFromSuperview();
    // A text layer's words go with it: left behind they would stay on the canvas with no row to reach
    // them by.
    if (auto label = layer->label.lock()) {
        // Typing stops before a label that is being edited is removed.
        if (label == s_.currentlyEditingLabel) stopEditingLabel();
        label->removeFromSuperview();
        // Removed from the canvas's label list too, so nothing else counts the label.
        std::erase(s_.canvas.labels, label);
    }
    s_.markUserChanges();
    actions_.updateLayerTapGestures();
}

void LayersPanelReports::didMoveLayer(LayersPanel&, const storage::LayerRef&, std::size_t) {
    restackViews();
    s_.markUserChanges();
    actions_.updateLayerTapGestures();
}

void LayersPanelReports::restackViews() {
    View& container = s_.layersView();
    std::vector<std::shared_ptr<View>> ordered;
    const auto& layers = s_.canvas.layers;
    // The list is front-most first, so walking it in reverse yields back-to-front. Each layer's
    // image view is followed by its label, which puts the label just in front of it. Example: [A,
    // B] gives B.view, B.label, A.view, A.label. Views in another container are left out.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (auto view = (*it)->imageView.lock(); view && view->superview() == &container)
            ordered.push_back(view);
        if (auto label = (*it)->label.lock(); label && label->superview() == &container)
            ordered.push_back(label);
    }
    // The places the layers' views hold now, back to front, are given to them again in the list's order.
    std::vector<std::size_t> places;
    // Example: children [bg, A.view, x, B.view] give places [1, 3]. After removal, B.view goes in
    // at 1 and A.view at 3, which gives [bg, B.view, x, A.view], so x and bg stay put.
    const auto& children = container.subviews();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (std::find(ordered.begin(), ordered.end(), children[i]) != ordered.end()) places.push_back(i);
    for (const auto& view : ordered)
        view->removeFromSuperview();
    for (std::size_t k = 0; k < ordered.size() && k < places.size(); ++k)
        container.insertSubview(ordered[k], places[k]);
}

void LayersPanelReports::didActivateLayer(LayersPanel&, const storage::LayerRef& layer) {
    const auto& layers = s_.canvas.layers;
    const auto it = std::find(layers.begin(), layers.end(), layer);
    // A record the canvas doesn't list is ignored.
    if (it == layers.end()) return;
    // The text controls stay only for the label they are styling.
    if (!s_.currentlyEditingLabel || s_.currentlyEditingLabel != layer->label.lock()) {
        stopEditingLabel();
        if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
    }
    // The index comes from the record's position in the canvas list, so the editor's active index
    // names this very layer.
    s_.activateLayerAt(static_cast<std::size_t>(it - layers.begin()));
    auto view = layer->imageView.lock();
    // Without an image view in the layer container, there is nothing for the resize frame to
    // surround, so it is hidden.
    if (!view || view->superview() != &s_.layersView()) {
        actions_.hideResizeBorder();
        return;
    }
    actions_.setUpResizingStrokeBorder();
    actions_.updateStrokeBorder();
}

void LayersPanelReports::applyVisibility(const storage::KVDrawingLayer& layer) {
    // An undone addition waits hidden at the parking place whatever its layer says.
    if (auto view = layer.imageView.lock()) {
        view->setHidden(!layer.visible || isParked(*view));
        // Transparency is a percentage: 25 gives alpha 0.75.
        view->setAlpha(1.0 - layer.transparency / 100.0);
    }
    if (auto label = layer.label.lock()) label->setHidden(!layer.visible || isParked(*label));
}

void LayersPanelReports::didChangeLayerVisibility(LayersPanel&, const storage::LayerRef& layer) {
    if (!layer) return;
    applyVisibility(*layer);
    s_.markUserChanges();
}

} // namespace plakio::editor
