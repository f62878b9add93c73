#pragma once
// Taking the editor apart once its project has been saved, abandoned or deleted: images, views, layers,
// labels, undo steps, recognisers and the tool settings are let go explicitly, and a view load that
// happens afterwards does nothing.
#include "editor/editor_state.h"
#include "editor/gesture_registry.h"

namespace plakio::editor {

// Tags of the screen's overlays that teardown removes: the content picker, the background colour panel
// and two overlays of the text and tips screens.
inline constexpr int kTeardownOverlayTags[] = {84, 85, 99, 98};
inline constexpr int kContentPickerTag = 84;

void removeSubViewsOfView(View& view);
void tearDown(EditorState& state, GestureRegistry& gestures);
// The content picker has closed: its view (tag 84) leaves the screen.
void removeAfterLayerViewDismiss(EditorState& state);

} // namespace plakio::editor
