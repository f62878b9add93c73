/*
 * The keyboard's and the clipboard's edits of layers: nudge, move one place, duplicate, and place
 * a pasted snapshot. Each first drops undone additions when isUserTriggeringUndo is set, acts
 * through LayerStack or EditorActions, marks user changes and registers one undo step. duplicate
 * and place go through snapshots: snapshotOfPicked reads the picked layer's views, and makeLayer
 * builds an image view and an optional label, inserts them into the layers view and the layer into
 * canvas.layers, and picks it. Amounts in pixels become points through pointsPerPixel.
 */
#include "editor/layer_commands.h"

#include "platform/uuid.h"
#include "storage/drawing_folder.h"

#include <algorithm>

namespace plakio::editor {

namespace {

double pointsPerPixel(const EditorState& s) {
    const double k = s.screenScale();
    // At a screen scale of 2 one pixel is 0.5 points; a scale of zero or less counts as 1.
    return k > 0 ? 1 / k : 1;
}

} // namespace

std::shared_ptr<View> LayerCommands::movedView(const storage::KVDrawingLayer& layer) const {
    // A text layer moves its label even without a picture; another layer needs an image view with
    // a picture.
    if (layer.layerName == storage::kLayerText) return layer.label.lock();
    auto view = layer.imageView.lock();
    if (!view || !view->hasPicture()) return nullptr;
    return view;
}

bool LayerCommands::nudge(double dxPixels, double dyPixels) {
    // As at the start of a gesture: an undone addition waiting off the canvas goes for good.
    if (s_.isUserTriggeringUndo) actions_.deleteLayersOnDeleteLocation();
    const storage::LayerRef layer = layers_.activeLayer();
    const auto view = layer ? movedView(*layer) : nullptr;
    if (!view || isParked(*view)) return false;
    const double k = pointsPerPixel(s_);
    const Point from = view->center();
    // At a scale of 3 a nudge of 3 pixels moves the center by 1 point.
    const Point to = from.translated(dxPixels * k, dyPixels * k);
    s_.markUserChanges();
    actions_.setTranslate(to, *view, from);
    // For a text layer the label was moved, so its image view is given the same center to stay
    // with it.
    if (const auto image = layer->imageView.lock(); image && image != view) image->setCenter(to);
    actions_.updateStrokeBorder();
    return true;
}

bool LayerCommands::moveOneStep(bool forward) {
    if (s_.isUserTriggeringUndo) actions_.deleteLayersOnDeleteLocation();
    const storage::LayerRef layer = layers_.activeLayer();
    return layer && moveOneStep(layer, forward);
}

bool LayerCommands::moveOneStep(const storage::LayerRef& layer, bool forward) {
    const auto& layers = s_.canvas.layers;
    const auto it = std::find(layers.begin(), layers.end(), layer);
    // A layer not in canvas.layers is left alone and nothing is recorded.
    if (it == layers.end()) return false;
    const auto index = static_cast<std::size_t>(it - layers.begin());
    // sendLayerFront and sendLayerBack take no layer, so this one is picked first; an unchanged
    // activeLayerIndex afterwards means it was already at that end.
    s_.activateLayerAt(index);
    forward ? layers_.sendLayerFront() : layers_.sendLayerBack();
    if (s_.activeLayerIndex == index) return false;
    s_.markUserChanges();
    // The undo step records the opposite direction, the one that reverses this move.
    undo_.registerLayerMove(layer, !forward);
    actions_.updateLayerTapGestures();
    actions_.updateStrokeBorder();
    return true;
}

std::optional<LayerSnapshot> LayerCommands::snapshotOfPicked() const {
    const storage::LayerRef layer = layers_.activeLayer();
    if (!layer) return std::nullopt;
    const auto view = layer->imageView.lock();
    const auto moved = movedView(*layer);
    // Both an image view and a movable view are needed, so a text layer without an image view
    // gives no snapshot.
    if (!view || !moved || isParked(*moved)) return std::nullopt;
    LayerSnapshot snapshot;
    snapshot.kind = layer->layerName;
    snapshot.visible = layer->visible;
    snapshot.transparency = layer->transparency;
    snapshot.geometry = storage::ImageState::fromView(view.get());
    snapshot.image = view->image();
    if (const auto label = layer->label.lock()) snapshot.label = storage::LabelState::fromView(*label);
    // The same fallback as pointsPerPixel, so a snapshot never carries a scale of zero.
    snapshot.screenScale = s_.screenScale() > 0 ? s_.screenScale() : 1;
    return snapshot;
}

bool LayerCommands::duplicate() {
    if (s_.isUserTriggeringUndo) actions_.deleteLayersOnDeleteLocation();
    const auto snapshot = snapshotOfPicked();
    if (!snapshot) return false;
    const storage::LayerRef source = layers_.activeLayer();
    const auto sourceView = source->imageView.lock();
    const auto sourceLabel = source->label.lock();
    const View* above = sourceView.get();
    // The copy's views go above whichever of the source's image view and label is higher, so the
    // copy covers both.
    if (sourceLabel && sourceLabel->indexInSuperview() > sourceView->indexInSuperview()) above = sourceLabel.get();
    const double k = pointsPerPixel(s_);
    const storage::LayerRef copy =
        makeLayer(*snapshot, {kDuplicateOffsetPixels * k, kDuplicateOffsetPixels * k}, s_.activeLayerIndex, above);
    undo_.registerPutBack(copy);
    return true;
}

bool LayerCommands::place(const LayerSnapshot& snapshot, Point offsetPixels) {
    // Refusing before deleteLayersOnDeleteLocation leaves an undone addition in place when nothing
    // can be pasted.
    if (!s_.canvas.layersView || (!snapshot.image && !snapshot.label)) return false;
    if (s_.isUserTriggeringUndo) actions_.deleteLayersOnDeleteLocation();
    LayerSnapshot here = snapshot;
    const double scale = s_.screenScale() > 0 ? s_.screenScale() : 1;
    if (snapshot.screenScale > 0 && snapshot.screenScale != scale) {
        // Made at another density: the same pixels are another number of points here.
        const double factor = snapshot.screenScale / scale;
        here.geometry.rescale(factor);
        if (here.label) here.label->rescale(factor);
    }
    const double k = pointsPerPixel(s_);
    // List position 0 and no `above`: first in the list, with its views on top of the container.
    const storage::LayerRef layer = makeLayer(here, {offsetPixels.x * k, offsetPixels.y * k}, 0, nullptr);
    undo_.registerPutBack(layer);
    return true;
}

storage::LayerRef LayerCommands::makeLayer(const LayerSnapshot& snapshot, Point offset, std::size_t index,
                                           const View* above) {
    auto layer = std::make_shared<storage::KVDrawingLayer>();
    layer->layerName = snapshot.kind;
    layer->layerID = makeUuidString();
    layer->visible = snapshot.visible;
    layer->transparency = snapshot.transparency;

    View& container = s_.layersView();
    auto view = std::make_shared<ImageView>(Rect{});
    view->setBounds(snapshot.geometry.bounds);
    view->setCenter(snapshot.geometry.center.translated(offset.x, offset.y));
    view->setTransform(snapshot.geometry.transform);
    view->setImage(snapshot.image);
    layer->imageView = view;
    const int after = above ? above->indexInSuperview() : -1;
    // Without `above`, or with a negative index, the views go at the end of the subviews, the top.
    std::size_t at = after >= 0 ? static_cast<std::size_t>(after) + 1 : container.subviews().size();
    container.insertSubview(view, at);
    if (snapshot.label) {
        auto sticker = snapshot.label->makeView(container.bounds().size.width);
        sticker->setCenter(snapshot.label->viewCenter.translated(offset.x, offset.y));
        layer->label = sticker;
        // The label sits just above its own image view and is also listed in canvas.labels.
        container.insertSubview(sticker, at + 1);
        s_.canvas.labels.push_back(sticker);
    }
    storage::DrawingFolder::setupLayerVisibility(*layer);
    // The label's hidden state is set from the layer's visibility here, after
    // setupLayerVisibility.
    if (const auto label = layer->label.lock()) label->setHidden(!layer->visible);

    auto& layers = s_.canvas.layers;
    // The list position is clamped, so a position past the end appends the layer.
    index = std::min(index, layers.size());
    layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(index), layer);
    s_.activateLayerAt(index);
    s_.markUserChanges();
    actions_.updateLayerTapGestures();
    actions_.setUpResizingStrokeBorder();
    return layer;
}

} // namespace plakio::editor
