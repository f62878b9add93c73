#pragma once
// The editor's operations as its collaborators call one another: the layer stack shows the resize frame,
// the resize frame refreshes the tap targets, a gesture registers an undo step, and so on. The controller
// implements this by forwarding to the collaborator that owns each operation, so no collaborator needs to
// know the others.
#include "platform/geometry.h"
#include "platform/view/view.h"
#include "storage/drawing_layer.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace plakio::editor {

// A layer taken off the canvas, with what puts it back exactly where it was: its place in the list, its
// image view's and its label's places among the layer container's views (-1 for none) and in the labels.
struct RemovedLayer {
    storage::LayerRef record;
    std::size_t index = 0;
    std::shared_ptr<View> imageView;
    int imageViewPosition = -1;
    std::shared_ptr<TextStickerView> label;
    int labelPosition = -1;
    std::size_t labelsIndex = 0;
};

class EditorActions {
  public:
    virtual ~EditorActions() = default;

    // Layer stack.
    virtual void addNewLayer() = 0;
    // A record made elsewhere becomes a layer: kind, fresh identifier, visible, an image view in front.
    virtual void initializeNewLayer(const storage::LayerRef& layer) = 0;
    // The delete button's removal of the active layer, one undo step.
    virtual void removeActiveLayer() = 0;
    // Takes a layer, its image view and its label off the canvas; the active layer stays the one it was
    // (the front-most when it was this one). Not an undo step by itself. Nothing when it is not listed.
    virtual std::optional<RemovedLayer> takeOutLayer(const storage::LayerRef& layer) = 0;
    // Puts a removed layer back where it was, made active. Not an undo step by itself either.
    virtual void putBackLayer(const RemovedLayer& removed) = 0;
    // Moves the layer one place forward or back, picked, and registers the step that moves it back.
    virtual bool moveLayerOneStep(const storage::LayerRef& layer, bool forward) = 0;
    virtual void updateLayerTapGestures() = 0;
    virtual ImageView* activeImageView() const = 0;

    // Resize frame.
    virtual void setUpResizingStrokeBorder() = 0;
    virtual void setUpResizingStrokeBorderOnly() = 0;
    virtual void updateStrokeBorder() = 0;
    virtual void hideResizeBorder() = 0;
    virtual void resizeOkButtonPressed() = 0;

    // Undo steps.
    virtual void setTranslate(Point newCenter, View& view, Point undoCenter) = 0;
    virtual void setTransform(const AffineTransform& newTransform, View& view,
                              const AffineTransform& undoTransform) = 0;
    virtual void deleteLayersOnDeleteLocation() = 0;
};

} // namespace plakio::editor
