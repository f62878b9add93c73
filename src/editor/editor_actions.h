#pragma once
// The editor's operations as its collaborators call one another: the layer stack shows the resize frame,
// the resize frame refreshes the tap targets, a gesture registers an undo step, and so on. The controller
// implements this by forwarding to the collaborator that owns each operation, so no collaborator needs to
// know the others.
#include "platform/geometry.h"
#include "platform/view.h"
#include "storage/drawing_layer.h"

namespace plakio::editor {

class EditorActions {
  public:
    virtual ~EditorActions() = default;

    // Layer stack.
    virtual void addNewLayer() = 0;
    // A record made elsewhere becomes a layer: kind, fresh identifier, visible, an image view in front.
    virtual void initializeNewLayer(const storage::LayerRef& layer) = 0;
    virtual void removeActiveLayer() = 0;
    virtual void updateLayerTapGestures() = 0;
    virtual ImageView* activeImageView() const = 0;

    // Resize frame.
    virtual void setUpResizingStrokeBorder() = 0;
    virtual void setUpResizingStrokeBorderOnly() = 0;
    virtual void updateStrokeBorder() = 0;
    virtual void hideResizeBorder() = 0;
    virtual void resizeOKButtonPressed() = 0;

    // Undo steps.
    virtual void setTranslate(Point newCenter, View& view, Point undoCenter) = 0;
    virtual void setTransform(const AffineTransform& newTransform, View& view,
                              const AffineTransform& undoTransform) = 0;
    virtual void deleteLayersOnDeleteLocation() = 0;
};

} // namespace plakio::editor
