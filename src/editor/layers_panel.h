#pragma once
// The layers panel: one row per layer of the project being edited (front-most first), with the layer's
// preview, its name, an eye that shows or hides it and a mark on the active layer. The user activates a
// layer, shows or hides one, adds an empty layer and, in edit mode, deletes and reorders layers.
//
// The panel works on the editor's own layer list, not a copy, and tells the editor of every change
// through its delegate; when a report arrives the list has already changed. The active layer is a record,
// not a row number: it stays the same layer through moves and deletions of others, and whenever the
// active record or its row changes the editor hears of it, so the editor's index never names another
// layer. Rows are acted on by their record, so a press that arrives after the rows moved still reaches
// the layer it was meant for, and one for a layer no longer listed does nothing.
#include "platform/queue.h"
#include "storage/drawing_layer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::editor {

class LayersPanel;

// The notification the panel listens for: the layers changed elsewhere (an undo, a gesture), so the rows
// and their previews are drawn again.
inline constexpr const char* kRefreshTableNotification = "RefreshTable";
// The edit button's titles.
inline constexpr const char* kLayersEditTitle = "Edit";
inline constexpr const char* kLayersDoneTitle = "Done";
// The eye's pictures.
inline constexpr const char* kEyeVisibleImageName = "eyeVisable";
inline constexpr const char* kEyeHiddenImageName = "eyeHidden";
inline constexpr const char* kActiveLayerMarkImageName = "activeLayerIndicator";

class LayersPanelDelegate {
  public:
    virtual ~LayersPanelDelegate() = default;
    // Declared for a rename screen; the panel never sends it.
    virtual void didRenameLayer(LayersPanel& panel, const storage::LayerRef& layer) = 0;
    virtual void didDeleteLayer(LayersPanel& panel, const storage::LayerRef& layer) = 0;
    virtual void didMoveLayer(LayersPanel& panel, const storage::LayerRef& layer,
                              std::size_t toIndex) = 0;
    // The record is empty (no identifier, no kind, no view): the receiver makes it a layer.
    virtual void didAddLayer(LayersPanel& panel, const storage::LayerRef& layer) = 0;
    // The active layer changed, or moved to another row; `layer` is the active record.
    virtual void didActivateLayer(LayersPanel& panel, const storage::LayerRef& layer) = 0;
    virtual void didChangeLayerVisibility(LayersPanel& panel, const storage::LayerRef& layer) = 0;
    // Declared for a layer settings screen; the panel never sends it.
    virtual void didChangeLayerTransparency(LayersPanel& panel,
                                            const storage::LayerRef& layer) = 0;
};

// What a row shows.
struct LayerRow {
    storage::LayerRef layer;
    std::string name;
    bool visible = true;
    bool active = false;
    // "eyeVisable" or "eyeHidden".
    std::string eyeImageName;
};

// How the sheet comes in: from the screen's right edge to its place, fading up from `startOpacity`.
struct LayersPanelEntrance {
    double seconds = 0.25;
    double startOpacity = 1;
};
// Opened while the background colour panel's close still holds "AnimateView": the slow fade-in.
inline constexpr LayersPanelEntrance kLayersPanelSlowEntrance{0.7, 0.4};

class LayersPanel {
  public:
    explicit LayersPanel(MainQueue& queue) : queue_(queue) {}
    LayersPanel(const LayersPanel&) = delete;
    LayersPanel& operator=(const LayersPanel&) = delete;

    // --- Opening: the list, then the active index, then the delegate, so the first activation is not
    // reported.
    void setLayers(std::vector<storage::LayerRef>& layers);
    void setActiveLayerIndex(std::size_t index);
    void setDelegate(LayersPanelDelegate* delegate) { delegate_ = delegate; }
    void setEntrance(LayersPanelEntrance entrance) { entrance_ = entrance; }
    const LayersPanelEntrance& entrance() const { return entrance_; }

    // --- Rows --------------------------------------------------------------------------------------
    std::size_t numberOfRows() const { return layers_ ? layers_->size() : 0; }
    std::vector<LayerRow> rows() const;
    // The active row; 0 when the list is empty.
    std::size_t activeLayerIndex() const;
    storage::LayerRef activeLayer() const;
    // The row of a record, if it is listed.
    std::optional<std::size_t> rowOf(const storage::LayerRef& layer) const;

    // --- What the user does --------------------------------------------------------------------------
    void didSelectRow(std::size_t row);
    // The eye of the row that shows `layer`.
    void changeVisibility(const storage::LayerRef& layer);
    // A new, empty layer at the front, then made active. Not while editing.
    void addTapped();
    // Enters or leaves edit mode; nothing with one layer.
    void editTapped();
    // Deletes the row that shows `layer` (edit mode, more than one layer). The record is taken by value:
    // a reference into the list itself would go with the row.
    void commitDelete(storage::LayerRef layer);
    // Delete on a keyboard: the selected row, which is the active one, in edit mode.
    void deleteSelectedRow();
    // Moves the row that shows `layer` to `toRow` (edit mode); the others close up.
    void moveRow(storage::LayerRef layer, std::size_t toRow);
    // The close button: the editor's `onClose` takes the panel away.
    void doneTapped();
    // A tap beside the panel: closes it, except in edit mode, where the shield takes the tap.
    void tapOutside();
    // Escape on a keyboard: leaves edit mode, else closes the panel.
    void escapePressed();
    // The "RefreshTable" notification: the rows and their previews are drawn again 0.1 s later.
    void refreshTable();

    // --- The controls -------------------------------------------------------------------------------
    bool isEditing() const { return editing_; }
    std::string editButtonTitle() const { return editing_ ? kLayersDoneTitle : kLayersEditTitle; }
    bool isEditButtonEnabled() const { return numberOfRows() > 1; }
    bool isAddEnabled() const { return !editing_; }
    // The name, the eye and the active mark of each row give way to the delete and move controls.
    bool rowControlsShown() const { return !editing_; }
    // The transparent shield over the rest of the window.
    bool shieldShown() const { return editing_; }
    bool canEditRows() const { return numberOfRows() > 1; }
    bool canDeleteRows() const { return editing_ && canEditRows(); }
    bool canMoveRows() const { return editing_ && canEditRows(); }

    // Bumped at every change of what the rows show.
    std::uint64_t revision() const { return revision_; }
    // Bumped when the rows are drawn again after "RefreshTable": previews made before are stale.
    std::uint64_t contentRevision() const { return contentRevision_; }

    // Set by whoever presented the panel; `doneTapped` calls it.
    std::function<void()> onClose;

    static constexpr double kReloadDelay = 0.1;

  private:
    // After a change of the list: the active record keeps its place as the active one (or, gone, gives
    // way to the row that took its place), and a change of the active record or its row is reported.
    void settleActive(std::optional<std::size_t> fallbackRow);
    void reportActive();
    void leaveEditMode();
    void changed() { ++revision_; }

    MainQueue& queue_;
    LayersPanelEntrance entrance_;
    std::vector<storage::LayerRef>* layers_ = nullptr;
    LayersPanelDelegate* delegate_ = nullptr;
    std::weak_ptr<storage::KVDrawingLayer> active_;
    // The row the editor last heard the active record is on.
    std::size_t reportedRow_ = 0;
    bool editing_ = false;
    bool reloadPending_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t contentRevision_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::editor
