/*
 * A table model for the layers list. It edits a layer vector owned by the caller through a
 * pointer, and tracks the active layer both as a weak reference and as its last reported row. Each
 * edit calls changed() and tells the delegate what happened. settleActive then re-derives the
 * active layer, so that the delegate hears didActivateLayer only when the active layer or its row
 * has changed. refreshTable merges reload requests into one delayed update.
 */
#include "editor/layers_panel.h"

#include <algorithm>

namespace plakio::editor {

void LayersPanel::setLayers(std::vector<storage::LayerRef>& layers) {
    // Only the address is kept: the caller's vector must stay alive while the panel uses it, and
    // every edit below changes it in place.
    layers_ = &layers;
    changed();
}

void LayersPanel::setActiveLayerIndex(std::size_t index) {
    reportedRow_ = index;
    active_.reset();
    if (layers_ && index < layers_->size()) active_ = (*layers_)[index];
    changed();
}

std::optional<std::size_t> LayersPanel::rowOf(const storage::LayerRef& layer) const {
    if (!layers_ || !layer) return std::nullopt;
    const auto it = std::find(layers_->begin(), layers_->end(), layer);
    if (it == layers_->end()) return std::nullopt;
    return static_cast<std::size_t>(it - layers_->begin());
}

std::size_t LayersPanel::activeLayerIndex() const {
    // The remembered layer's current row wins. Without that layer, the reported row is clamped to
    // the last row: reported 5 with 3 rows gives 2, and an empty list gives 0.
    if (auto row = rowOf(active_.lock())) return *row;
    const std::size_t count = numberOfRows();
    return count == 0 ? 0 : std::min(reportedRow_, count - 1);
}

storage::LayerRef LayersPanel::activeLayer() const {
    if (!layers_ || layers_->empty()) return nullptr;
    return (*layers_)[activeLayerIndex()];
}

std::vector<LayerRow> LayersPanel::rows() const {
    std::vector<LayerRow> out;
    if (!layers_) return out;
    const std::size_t active = activeLayerIndex();
    out.reserve(layers_->size());
    for (std::size_t i = 0; i < layers_->size(); ++i) {
        const auto& layer = (*layers_)[i];
        LayerRow row;
        row.layer = layer;
        row.name = layer ? layer->layerName : std::string();
        row.visible = layer && layer->visible;
        row.active = i == active;
        row.eyeImageName = row.visible ? kEyeVisibleImageName : kEyeHiddenImageName;
        out.push_back(std::move(row));
    }
    return out;
}

void LayersPanel::reportActive() {
    const auto layer = activeLayer();
    reportedRow_ = activeLayerIndex();
    active_ = layer;
    // Row and layer are stored before the delegate hears of them, so a delegate that asks back
    // sees the new state.
    if (delegate_ && layer) delegate_->didActivateLayer(*this, layer);
}

void LayersPanel::settleActive(std::optional<std::size_t> fallbackRow) {
    if (!layers_ || layers_->empty()) return;
    const auto before = active_.lock();
    const std::size_t beforeRow = reportedRow_;
    if (!rowOf(before)) {
        // The active layer went: the row that took its place (or the new last row) is active now.
        const std::size_t row = std::min(fallbackRow.value_or(reportedRow_), layers_->size() - 1);
        active_ = (*layers_)[row];
    }
    // A moved active layer keeps its layer but changes row, and that is reported too.
    if (active_.lock() != before || activeLayerIndex() != beforeRow) reportActive();
}

void LayersPanel::didSelectRow(std::size_t row) {
    if (!layers_ || row >= layers_->size()) return;
    active_ = (*layers_)[row];
    changed();
    reportActive();
}

void LayersPanel::changeVisibility(const storage::LayerRef& layer) {
    // A layer that is not in the list is not toggled.
    if (!rowOf(layer)) return;
    layer->visible = !layer->visible;
    changed();
    if (delegate_) delegate_->didChangeLayerVisibility(*this, layer);
}

void LayersPanel::addTapped() {
    if (!layers_ || !isAddEnabled()) return;
    auto layer = std::make_shared<storage::KVDrawingLayer>();
    // The new layer keeps default contents; the panel sets no name or kind on it.
    layers_->insert(layers_->begin(), layer);
    // Every other row moved one down; the editor hears of the new layer first, then that it is active.
    reportedRow_ = 0;
    active_ = layer;
    changed();
    if (delegate_) delegate_->didAddLayer(*this, layer);
    reportActive();
}

void LayersPanel::editTapped() {
    // Edit mode only toggles when there are at least two rows.
    if (numberOfRows() <= 1) return;
    editing_ = !editing_;
    changed();
}

void LayersPanel::leaveEditMode() {
    if (!editing_) return;
    editing_ = false;
    changed();
}

void LayersPanel::commitDelete(storage::LayerRef layer) {
    if (!canDeleteRows()) return;
    const auto row = rowOf(layer);
    if (!row) return;
    layers_->erase(layers_->begin() + static_cast<std::ptrdiff_t>(*row));
    changed();
    // The delegate hears of the deletion before any change of the active layer.
    if (delegate_) delegate_->didDeleteLayer(*this, layer);
    settleActive(*row);
    // With one row left, edit mode ends, since editTapped would not allow it then.
    if (numberOfRows() == 1) leaveEditMode();
}

void LayersPanel::deleteSelectedRow() {
    if (!canDeleteRows()) return;
    commitDelete(activeLayer());
}

void LayersPanel::moveRow(storage::LayerRef layer, std::size_t toRow) {
    if (!canMoveRows()) return;
    const auto from = rowOf(layer);
    if (!from) return;
    // A target past the end clamps to the last row, and the delegate gets the clamped row.
    const std::size_t to = std::min(toRow, layers_->size() - 1);
    if (*from == to) return;
    layers_->erase(layers_->begin() + static_cast<std::ptrdiff_t>(*from));
    layers_->insert(layers_->begin() + static_cast<std::ptrdiff_t>(to), layer);
    changed();
    if (delegate_) delegate_->didMoveLayer(*this, layer, to);
    settleActive(std::nullopt);
}

void LayersPanel::doneTapped() {
    // Whoever presented the panel may destroy it here: nothing of it is touched after.
    if (auto close = onClose) close();
}

void LayersPanel::tapOutside() {
    // Taps outside do nothing while the shield is shown.
    if (shieldShown()) return;
    doneTapped();
}

void LayersPanel::escapePressed() {
    // Escape leaves edit mode first, and closes the panel only when no editing is going on.
    if (editing_) {
        editTapped();
        return;
    }
    doneTapped();
}

void LayersPanel::refreshTable() {
    // Calls made while a reload waits are merged into that reload.
    if (reloadPending_) return;
    reloadPending_ = true;
    std::weak_ptr<int> alive = alive_;
    queue_.after(kReloadDelay, [this, alive] {
        // The weak copy of alive_ is checked before this is used; once alive_ has expired, the
        // block returns at once.
        if (alive.expired()) return;
        reloadPending_ = false;
        // contentRevision_ counts the completed reloads.
        ++contentRevision_;
        changed();
    });
}

} // namespace plakio::editor
