#pragma once
// The layers panel's previews: each layer drawn alone, as it sits on the canvas, from the live views in
// memory, at the size of the row's preview cell. A preview is made once per layer and kept until the
// panel's rows are drawn again after "RefreshTable" (the layer may have changed since); nothing is ever
// written to disk.
#include "platform/picture/image.h"
#include "platform/view/view.h"
#include "storage/drawing_layer.h"

#include <cstdint>
#include <map>
#include <memory>

namespace plakio::editor {

class LayerPreviews {
  public:
    // `container` holds the layers' image views and labels; `scale` is the screen's pixels per point.
    LayerPreviews(const Renderer& renderer, View& container, double scale)
        : renderer_(renderer), container_(container), scale_(scale) {}

    // The layer's image view and its label, hidden or not, on a clear ground, the whole canvas fitted
    // into `cell` (points). Drawn again when `contentRevision` moved on or the cell changed; a layer
    // without a view on the canvas gives an empty (clear) picture.
    const Image& previewFor(const storage::LayerRef& layer, Size cell, std::uint64_t contentRevision);

    // Previews drawn so far (each layer at most once per content revision and cell).
    int drawCount() const { return drawCount_; }

  private:
    struct Entry {
        std::weak_ptr<storage::KVDrawingLayer> layer;
        Size cell;
        std::uint64_t revision = 0;
        Image image;
    };

    Image draw(const storage::KVDrawingLayer& layer, Size cell) const;
    void forgetGoneLayers();

    const Renderer& renderer_;
    View& container_;
    double scale_;
    std::map<const storage::KVDrawingLayer*, Entry> cache_;
    int drawCount_ = 0;
};

} // namespace plakio::editor
