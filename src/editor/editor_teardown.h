#pragma once
// Taking the editor apart once its project has been saved, abandoned or deleted: images, views, layers,
// labels, undo steps, recognisers and the tool settings are let go explicitly, and a view load that
// happens afterwards does nothing.
#include "editor/editor_state.h"
#include "editor/gesture_registry.h"

namespace plakio::editor {

// The content catalogue's view on the editor's screen (placed by the content steps).
inline constexpr int kCatalogueViewTag = 84;
// Tags of the screen's overlays that teardown removes: the catalogue, the background colour panel and two
// overlays of the text and tips screens.
inline constexpr int kTeardownOverlayTags[] = {kCatalogueViewTag, 85, 99, 98};

void removeSubViewsOfView(View& view);
void tearDown(EditorState& state, GestureRegistry& gestures);
// The catalogue has closed: its view leaves the screen.
void removeAfterLayerViewDismiss(EditorState& state);

} // namespace plakio::editor
