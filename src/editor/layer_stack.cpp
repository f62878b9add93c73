/*
 * Keeps the layer records and the layer container's subviews in step. Index 0 of the records is
 * the front-most layer, while the front-most view is the container's last subview. Creation
 * inserts at index 0 and may push a wallpaper back with sendLayerBackOnIndex. The front and back
 * moves shift the image view by one or two subview places, depending on whether the neighbour is a
 * text layer with a label. takeOutLayer records enough for putBackLayer to restore the same spot,
 * and a delayed check refills an empty stack, remembering that filler in refill_ so that a
 * put-back can drop it again.
 */
#include "editor/layer_stack.h"

#include "editor/project_persistence.h"
#include "platform/uuid.h"

#include <algorithm>
#include <vector>

namespace plakio::editor {

namespace {

bool isText(const storage::LayerRef& layer) {
    // A null record does not count as text.
    return layer && layer->layerName == storage::kLayerText;
}

} // namespace

std::string layerKindForTab(const std::string& activeTabName) {
    if (activeTabName == kTabWallpaper) return storage::kLayerWallpaper;
    if (activeTabName == kTabBrand) return storage::kLayerBrand;
    if (activeTabName == kTabText) return storage::kLayerText;
    // Any tab other than wallpaper, brand and text makes an extra layer.
    return storage::kLayerExtra;
}

void LayerStack::initializeLayers() {
    s_.canvas.layers.clear();
    s_.canvas.labels.clear();
}

storage::LayerRef LayerStack::makeLayer() const {
    return std::make_shared<storage::KVDrawingLayer>();
}

void LayerStack::initializeNewLayer(const storage::LayerRef& layer) {
    layer->layerName = layerKindForTab(s_.activeTabName);
    layer->layerID = makeUuidString();
    layer->visible = true;
    // The kind is set before the image view is set up, so the setup sees the active tab's kind.
    drawingFolderFor(s_).setupImageViewForLayer(layer, s_.canvas, std::nullopt);
}

void LayerStack::addNewLayer() {
    auto layer = makeLayer();
    const bool wallpaper = s_.activeTabName == kTabWallpaper;
    // A new wallpaper goes directly in front of the front-most (smallest index) wallpaper there is.
    std::size_t insertionIndex = 0;
    if (wallpaper) {
        auto& layers = s_.canvas.layers;
        // Scanning from the back means the last match wins, so insertionIndex ends as the smallest
        // wallpaper index, counted before the new layer is inserted.
        for (std::size_t i = layers.size(); i-- > 0;) {
            if (layers[i]->layerName == storage::kLayerWallpaper) {
                insertionIndex = i;
                sawWallpaper_ = true;
            }
        }
    }
    s_.canvas.layers.insert(s_.canvas.layers.begin(), layer);
    initializeNewLayer(layer);
    // sendLayerBackOnIndex moves the active layer, so the new layer must be active at index 0
    // before the move.
    s_.activateLayerAt(0);
    if (wallpaper) {
        // With [A, B, W1, W2], insertionIndex is 2. Inserting N gives [N, A, B, W1, W2], and
        // moving N to 2 gives [A, B, N, W1, W2], directly in front of W1. If no wallpaper was ever
        // seen, the new one goes to the last index, behind everything; if one was seen before but
        // none is left, index 0 keeps it at the front.
        if (insertionIndex != 0 || sawWallpaper_)
            sendLayerBackOnIndex(insertionIndex);
        else
            sendLayerBackOnIndex(s_.canvas.layers.size() - 1);
    }
    actions_.setUpResizingStrokeBorder();
}

void LayerStack::addNewLayerVector() {
    auto layer = makeLayer();
    s_.canvas.layers.insert(s_.canvas.layers.begin(), layer);
    initializeNewLayer(layer);
    // The Text kind replaces the tab's kind only after initializeNewLayer has set up the image
    // view.
    layer->layerName = storage::kLayerText;
    s_.activateLayerAt(0);
}

void LayerStack::placeImageView(ImageView& view, long position) {
    // A shared owner keeps the view alive while it is moved within the container.
    auto keep = view.shared_from_this();
    // Negative positions clamp to 0, the back of the container.
    s_.layersView().insertSubview(keep, static_cast<std::size_t>(std::max(0L, position)));
}

void LayerStack::sendLayerBackOnIndex(std::size_t n) {
    auto& layers = s_.canvas.layers;
    // Both the target index and the active index must be in range; otherwise nothing moves.
    if (n < layers.size() && s_.activeLayerIndex < layers.size()) {
        auto record = layers[s_.activeLayerIndex];
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(s_.activeLayerIndex));
        layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(n), record);
        if (auto view = record->imageView.lock())
            placeImageView(*view, static_cast<long>(layers.size()) - 1 - static_cast<long>(n));
        s_.activateLayerAt(n);
    }
}

void LayerStack::reinsertLabelsOfActiveLayer(int positionOffset) {
    ImageView* active = activeImageView();
    const auto record = activeLayer();
    if (!active || !record) return;
    if (auto label = record->label.lock()) {
        // The label goes in at the image view's current place plus the offset; inserting at that
        // place pushes the image view up by one.
        const long position = active->indexInSuperview() + positionOffset;
        s_.layersView().insertSubview(label, static_cast<std::size_t>(std::max(0L, position)));
    }
}

void LayerStack::sendLayerFront() {
    auto& layers = s_.canvas.layers;
    const std::size_t a = s_.activeLayerIndex;
    // The front-most layer, or an out-of-range index, has nowhere to go.
    if (a == 0 || a >= layers.size()) return;
    const auto front = layers[a - 1];
    auto record = layers[a];
    layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(a));
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(a - 1), record);
    const bool editing = s_.currentlyEditingLabel != nullptr;
    if (auto view = record->imageView.lock()) {
        // A text neighbour is two views (its image view and its label); an edited label travels along.
        const long p = view->indexInSuperview();
        const long t = isText(front) ? 1 : 0;
        // A view at position 3 with a text neighbour (t = 1) and no label edited goes to 3 + 1 + 1
        // = 5, past the neighbour's view and label; with a label edited it goes to 6.
        placeImageView(*view, p + (editing ? 2 : 1) + t);
    }
    s_.activateLayerAt(a - 1);
    if (editing) reinsertLabelsOfActiveLayer(0);
}

void LayerStack::sendLayerBack() {
    auto& layers = s_.canvas.layers;
    const std::size_t a = s_.activeLayerIndex;
    // The back-most layer stays put, but an edited label is still reinserted below.
    if (a + 1 < layers.size()) {
        const auto behind = layers[a + 1];
        auto record = layers[a];
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(a));
        layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(a + 1), record);
        if (auto view = record->imageView.lock()) {
            const long p = view->indexInSuperview();
            // The view steps back one place, or two past a text neighbour's image view and label.
            placeImageView(*view, p - (isText(behind) ? 2 : 1));
        }
        s_.activateLayerAt(a + 1);
    }
    if (s_.currentlyEditingLabel) reinsertLabelsOfActiveLayer(1);
}

std::optional<RemovedLayer> LayerStack::removeActiveLayer() {
    std::optional<RemovedLayer> removed;
    if (const storage::LayerRef record = activeLayer()) removed = takeOutLayer(record);
    if (s_.currentlyEditingLabel) {
        s_.currentlyEditingLabel->setUserInteractionEnabled(false);
        s_.stopEditingLabel();
    }
    // The front-most layer becomes active, whatever was active before.
    s_.activateLayerAt(0);
    return removed;
}

std::optional<RemovedLayer> LayerStack::takeOutLayer(const storage::LayerRef& record) {
    auto& layers = s_.canvas.layers;
    const auto it = std::find(layers.begin(), layers.end(), record);
    // A null record, or one not in the list, changes nothing and returns nullopt.
    if (!record || it == layers.end()) return std::nullopt;
    const storage::LayerRef active = activeLayer();
    RemovedLayer removed;
    removed.record = record;
    // The array index is kept for putBackLayer, which clamps it to the list's length then.
    removed.index = static_cast<std::size_t>(it - layers.begin());
    // Both places are taken before either view goes, so that putting them back in order restores both.
    removed.imageView = record->imageView.lock();
    removed.label = record->label.lock();
    if (removed.imageView) removed.imageViewPosition = removed.imageView->indexInSuperview();
    if (removed.label) removed.labelPosition = removed.label->indexInSuperview();
    if (removed.imageView) removed.imageView->removeFromSuperview();
    layers.erase(it);
    // A text layer's words go with it, whether or not they were being edited: left behind, they would
    // stay on the canvas with no layer to select them by.
    if (removed.label) {
        removed.label->removeFromSuperview();
        auto& labels = s_.canvas.labels;
        const auto at = std::find(labels.begin(), labels.end(), removed.label);
        // If the label is not in the labels list, labelsIndex is the list's length, and
        // putBackLayer then appends it.
        removed.labelsIndex = static_cast<std::size_t>(at - labels.begin());
        if (at != labels.end()) labels.erase(at);
        if (s_.currentlyEditingLabel == removed.label) {
            removed.label->setUserInteractionEnabled(false);
            s_.stopEditingLabel();
        }
    }
    const auto stays = std::find(layers.begin(), layers.end(), active);
    s_.activateLayerAt(
        active == record || stays == layers.end() ? 0 : static_cast<std::size_t>(stays - layers.begin()));
    // Indices have shifted, so the views' tags are rewritten.
    actions_.updateLayerTapGestures();
    // The empty-stack check runs kRefillDelay seconds later, not at once.
    s_.after(kRefillDelay, [this] { checkIfAnyLayerPresent(); });
    return removed;
}

void LayerStack::putBackLayer(const RemovedLayer& removed) {
    auto& layers = s_.canvas.layers;
    // A layer already in the list is not inserted twice.
    if (!removed.record || std::find(layers.begin(), layers.end(), removed.record) != layers.end()) return;
    // The empty layer that stood in for the last one removed is no part of the project it comes back to.
    if (const auto refill = refill_.lock()) {
        const auto view = refill->imageView.lock();
        const auto at = std::find(layers.begin(), layers.end(), refill);
        // The filler goes only while it is still in the list, shows no image and has no label; the
        // weak reference is dropped either way.
        if (at != layers.end() && (!view || !view->image()) && !refill->label.lock()) {
            if (view) view->removeFromSuperview();
            layers.erase(at);
        }
        refill_.reset();
    }
    const std::size_t index = std::min(removed.index, layers.size());
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(index), removed.record);
    View& container = s_.layersView();
    // A negative position means the view had no place and is skipped; larger positions clamp to
    // the current subview count.
    auto putBack = [&container](const std::shared_ptr<View>& view, int position) {
        if (!view || position < 0) return;
        container.insertSubview(view,
                                std::min(static_cast<std::size_t>(position), container.subviews().size()));
    };
    // The lower place first: the higher one was counted with the lower one's view still there.
    if (removed.labelPosition >= 0 && removed.labelPosition < removed.imageViewPosition) {
        putBack(removed.label, removed.labelPosition);
        putBack(removed.imageView, removed.imageViewPosition);
    } else {
        putBack(removed.imageView, removed.imageViewPosition);
        putBack(removed.label, removed.labelPosition);
    }
    if (removed.label) {
        auto& labels = s_.canvas.labels;
        labels.insert(labels.begin() +
                          static_cast<std::ptrdiff_t>(std::min(removed.labelsIndex, labels.size())),
                      removed.label);
    }
    // The restored layer becomes active, and tags are rewritten for the shifted indices.
    s_.activateLayerAt(index);
    actions_.updateLayerTapGestures();
}

void LayerStack::checkIfAnyLayerPresent() {
    // Nothing is refilled while the editor tears down or while any layer is left.
    if (s_.isTearingDown || !s_.canvas.layers.empty()) return;
    addNewLayer();
    refill_ = activeLayer();
    actions_.hideResizeBorder();
    // The filler does not count as a user change, and its resize frame is hidden.
    s_.clearUserChanges();
}

storage::LayerRef LayerStack::activeLayer() const {
    const auto& layers = s_.canvas.layers;
    // An out-of-range active index yields null rather than a record.
    return s_.activeLayerIndex < layers.size() ? layers[s_.activeLayerIndex] : nullptr;
}

ImageView* LayerStack::activeImageView() const {
    auto layer = activeLayer();
    return layer ? layer->imageView.lock().get() : nullptr;
}

} // namespace plakio::editor
