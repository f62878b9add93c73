#include "editor/layer_previews.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace plakio::editor {

namespace {

// For the length of one drawing, only the given views of a container show (hidden ones too) and the
// container's own ground is clear; everything is put back as it was when the drawing is done. Drawing
// happens on the main thread, between two frames of the screen, so the screen never sees the change.
class SoloViews {
  public:
    SoloViews(View& container, const std::vector<const View*>& solo) : container_(container) {
        background_ = container.backgroundColor();
        container.setBackgroundColor(std::nullopt);
        for (const auto& child : container.subviews()) {
            const bool keep = std::find(solo.begin(), solo.end(), child.get()) != solo.end();
            hidden_.emplace_back(child.get(), child->isHidden());
            child->setHidden(!keep);
        }
    }
    ~SoloViews() {
        for (const auto& [view, hidden] : hidden_)
            view->setHidden(hidden);
        container_.setBackgroundColor(std::move(background_));
    }
    SoloViews(const SoloViews&) = delete;
    SoloViews& operator=(const SoloViews&) = delete;

  private:
    View& container_;
    std::optional<Color> background_;
    std::vector<std::pair<View*, bool>> hidden_;
};

} // namespace

const Image& LayerPreviews::previewFor(const storage::LayerRef& layer, Size cell,
                                       std::uint64_t contentRevision) {
    static const Image none;
    if (!layer) return none;
    forgetGoneLayers();
    auto it = cache_.find(layer.get());
    if (it != cache_.end() && it->second.layer.lock() == layer && it->second.cell == cell &&
        it->second.revision == contentRevision)
        return it->second.image;
    Entry entry{layer, cell, contentRevision, draw(*layer, cell)};
    ++drawCount_;
    return cache_.insert_or_assign(layer.get(), std::move(entry)).first->second.image;
}

void LayerPreviews::forgetGoneLayers() {
    std::erase_if(cache_, [](const auto& item) { return item.second.layer.expired(); });
}

Image LayerPreviews::draw(const storage::KVDrawingLayer& layer, Size cell) const {
    const Size canvas = container_.bounds().size;
    if (!(canvas.width > 0 && canvas.height > 0 && cell.width > 0 && cell.height > 0)) return {};
    std::vector<const View*> solo;
    const auto imageView = layer.imageView.lock();
    const auto label = layer.label.lock();
    if (imageView && imageView->superview() == &container_) solo.push_back(imageView.get());
    if (label && label->superview() == &container_) solo.push_back(label.get());
    RenderOptions options;
    options.opaque = false;
    options.scale = std::min(cell.width / canvas.width, cell.height / canvas.height) * scale_;
    if (solo.empty()) {
        // Nothing of the layer is on the canvas: a clear picture of the cell's proportions.
        const int w = std::max(1, static_cast<int>(std::ceil(canvas.width * options.scale)));
        const int h = std::max(1, static_cast<int>(std::ceil(canvas.height * options.scale)));
        return Image::filled(w, h, 0, options.scale);
    }
    SoloViews only(container_, solo);
    return renderer_.render(container_, options);
}

} // namespace plakio::editor
