#pragma once
// What the keyboard does to the picked layer on a desktop: nudge it by pixels, move it one place forward
// or back, duplicate it. Each is one undo step, as the gesture or the menu item it stands for.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"
#include "editor/layer_stack.h"
#include "editor/undo_steps.h"
#include "storage/image_state.h"
#include "storage/label_state.h"

#include <optional>
#include <string>

namespace plakio::editor {

// A layer as it can be made again: in this project (a duplicate) or another one (a paste). Lengths are in
// the canvas's points at `screenScale` pixels per point.
struct LayerSnapshot {
    std::string kind;
    bool visible = true;
    int transparency = 0;
    storage::ImageState geometry;
    ImageRef image;
    std::optional<storage::LabelState> label;
    double screenScale = 1;
};

class LayerCommands {
  public:
    LayerCommands(EditorState& state, EditorActions& actions, LayerStack& layers, UndoSteps& undo)
        : s_(state), actions_(actions), layers_(layers), undo_(undo) {}

    // Moves the picked layer by project pixels. False when there is nothing to move (an empty layer).
    bool nudge(double dxPixels, double dyPixels);
    // One place towards the front (or the back), as the menu's items; false at the end of the stack.
    bool moveOneStep(bool forward);
    bool moveOneStep(const storage::LayerRef& layer, bool forward);
    // A copy of the picked layer right in front of it, offset by `kDuplicateOffsetPixels`, picked.
    bool duplicate();

    // The picked layer, when it shows something.
    std::optional<LayerSnapshot> snapshotOfPicked() const;
    // Makes the snapshot a new layer at the front (shifted by `offsetPixels`), picked; one undo step.
    // A snapshot from a canvas of another density is converted to this one's points.
    bool place(const LayerSnapshot& snapshot, Point offsetPixels);

    static constexpr double kDuplicateOffsetPixels = 20;

  private:
    // The view a move acts on: a text layer's label, else the image view; nothing for an empty layer.
    std::shared_ptr<View> movedView(const storage::KVDrawingLayer& layer) const;
    // Makes the snapshot a layer, in front of the list position `index`, its views in front of `above`
    // (or at the top); returns it.
    storage::LayerRef makeLayer(const LayerSnapshot& snapshot, Point offsetPoints, std::size_t index,
                                const View* above);

    EditorState& s_;
    EditorActions& actions_;
    LayerStack& layers_;
    UndoSteps& undo_;
};

} // namespace plakio::editor
