#pragma once
// The editor's undoable steps: a finished move, scale or rotation, the addition of a layer and the
// deletion of the picked one. Each sets a view's centre or transform (or takes a layer out, or puts it
// back) and registers the opposite call, so undoing a step registers its redo. An undone addition is
// parked far off the canvas; the next gesture takes it out of the project for good.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"

namespace plakio::editor {

// An undone addition waits at the parking place until the next gesture removes it.
bool isParked(const View& view);

class UndoSteps {
  public:
    UndoSteps(EditorState& state, EditorActions& actions) : s_(state), actions_(actions) {}

    void setTranslate(Point newCenter, View& view, Point undoCenter);
    void setTransform(const AffineTransform& newTransform, View& view, const AffineTransform& undoTransform);
    // The menu's "Undo": confirms the resize frame, undoes the last step, refits the frame.
    void undo();
    void redo();
    void deleteLayersOnDeleteLocation();
    // A layer taken out (by the delete button) or put back (by undoing that): the step that reverses it.
    void registerRemoval(RemovedLayer removed);
    void registerPutBack(const storage::LayerRef& layer);
    // A layer moved one place: the step moves it one place the other way (`forward` says which).
    void registerLayerMove(const storage::LayerRef& layer, bool forward);

    static constexpr int kLevelsOfUndo = 99;

  private:
    // Registers `step` for the view and, when the view is a text layer's label, for that layer's image
    // view too, as one group.
    template <class Step> void registerGroup(View& view, const Step& step);
    void park(View& view, Point newCenter);
    bool visibleAsItsLayerSays(const View& view) const;

    EditorState& s_;
    EditorActions& actions_;
};

} // namespace plakio::editor
