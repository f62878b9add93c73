#pragma once
// The ordered list of layer records and the matching stack of image views in the layer container:
// creating and placing layers (wallpapers go behind other content), moving the active layer forward and
// back past its neighbours and their labels, and removing it.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"
#include "storage/drawing_layer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace plakio::editor {

// The kind of a layer made while the given tab is active.
std::string layerKindForTab(const std::string& activeTabName);

class LayerStack {
  public:
    LayerStack(EditorState& state, EditorActions& actions) : s_(state), actions_(actions) {}

    void initializeLayers();
    // Creates a layer of the active tab's kind at the front, places a wallpaper behind other content, makes
    // it active and shows the resize frame on it.
    void addNewLayer();
    // The text tool's creation: a "Text" layer at the front, made active, nothing moved.
    void addNewLayerVector();
    void initializeNewLayer(const storage::LayerRef& layer);
    // Moves the active layer to array index n (nothing when n is past the end).
    void sendLayerBackOnIndex(std::size_t n);
    void sendLayerFront();
    void sendLayerBack();
    // The delete button's removal: the active layer goes, the front-most becomes active, an edited label
    // stops being edited.
    std::optional<RemovedLayer> removeActiveLayer();
    std::optional<RemovedLayer> takeOutLayer(const storage::LayerRef& layer);
    // Back where it was, and active. The empty layer that replaced it as the last one goes again.
    void putBackLayer(const RemovedLayer& removed);
    // A project always keeps one layer: an empty one of the current kind replaces the last one removed.
    void checkIfAnyLayerPresent();

    storage::LayerRef activeLayer() const;
    ImageView* activeImageView() const;

    // Seconds between a removal and the check for an empty stack.
    static constexpr double kRefillDelay = 0.5;

  private:
    storage::LayerRef makeLayer() const;
    void placeImageView(ImageView& view, long position);
    void reinsertLabelsOfActiveLayer(int positionOffset);

    EditorState& s_;
    EditorActions& actions_;
    // The empty layer the last removal left in place of the stack's last layer, while nobody used it.
    std::weak_ptr<storage::KVDrawingLayer> refill_;
    // An addition found a wallpaper in the stack; kept for the editor's life, so that a wallpaper added
    // after every wallpaper was removed stays in front.
    bool sawWallpaper_ = false;
};

} // namespace plakio::editor
