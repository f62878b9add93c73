#pragma once
// Picking the active layer with a tap: every layer's image view carries its index as its tag and a tap
// recogniser; a tap hit-tests the tapped view and selects the layer named by the tag it finds. A tap on
// a text layer starts editing its label.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"
#include "editor/gesture_registry.h"
#include "platform/view/gestures.h"

namespace plakio::editor {

class LayerSelection {
  public:
    LayerSelection(EditorState& state, EditorActions& actions, GestureRegistry& gestures)
        : s_(state), actions_(actions), gestures_(gestures) {}

    // Tags every layer's image view with its index and gives it one tap recogniser (a refresh replaces the
    // previous one, so one tap selects once); the labels get theirs 1.0 s later.
    void updateLayerTapGestures();
    // The canvas view's own tap recogniser, installed once at load.
    void installCanvasTap();
    void highlightLayerWithTap(GestureRecognizer& recognizer);

    // The Next, menu and drop-down buttons take input (drawn plain) or wait (drawn faint) while a label
    // is typed.
    void setChromeEnabled(bool enabled);

    static constexpr double kLabelTapDelay = 1.0;

  private:
    void attachTap(View& view);
    void pickTextLayer(std::size_t index);
    void pickImageLayer(std::size_t index);

    EditorState& s_;
    EditorActions& actions_;
    GestureRegistry& gestures_;
};

} // namespace plakio::editor
