#pragma once
// How the editor answers the layers panel's reports. When a report arrives the panel has already changed
// the list; this brings the canvas in line with it: a new record becomes a layer like any other (fresh
// identifier, kind, image view), a deleted layer's view and label leave the canvas, a move restacks the
// views (each label right in front of its layer's image view), a layer shown or hidden shows or hides its
// label too, and the active layer takes the resize frame. None of these is an undo step; the steps
// registered before stay valid, because they hold views, not positions in the list.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"
#include "editor/layers_panel.h"

namespace plakio::editor {

// The kind of a layer added from the layers panel while the given tab is open: that tab's kind, except
// that an empty layer is never "Text", which stands for a layer with a label.
std::string panelLayerKindForTab(const std::string& activeTabName);

class LayersPanelReports final : public LayersPanelDelegate {
  public:
    LayersPanelReports(EditorState& state, EditorActions& actions) : s_(state), actions_(actions) {}

    void didRenameLayer(LayersPanel& panel, const storage::LayerRef& layer) override;
    void didDeleteLayer(LayersPanel& panel, const storage::LayerRef& layer) override;
    void didMoveLayer(LayersPanel& panel, const storage::LayerRef& layer,
                      std::size_t toIndex) override;
    void didAddLayer(LayersPanel& panel, const storage::LayerRef& layer) override;
    void didActivateLayer(LayersPanel& panel, const storage::LayerRef& layer) override;
    void didChangeLayerVisibility(LayersPanel& panel, const storage::LayerRef& layer) override;
    void didChangeLayerTransparency(LayersPanel& panel, const storage::LayerRef& layer) override;

    // Puts the layer container's views in the order of the list: back-most layer first, each label
    // directly in front of its layer's image view. Views of no layer keep their places.
    void restackViews();

  private:
    void stopEditingLabel();
    void applyVisibility(const storage::KVDrawingLayer& layer);

    EditorState& s_;
    EditorActions& actions_;
};

} // namespace plakio::editor
