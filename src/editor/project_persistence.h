#pragma once
// The editor's project on disk: where its folder is, and loading, saving and deleting it through the
// project folder format.
#include "editor/editor_state.h"
#include "storage/drawing_folder.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace plakio::editor {

storage::DrawingFolder drawingFolderFor(const EditorState& state);
// drawings/<drawingID>; nothing without an identifier or for one that could leave the drawings directory.
std::optional<std::filesystem::path> projectFolderFor(const EditorState& state);

// Loads the layers and the title into the canvas. The canvas colour it finds becomes the tool settings'
// primary colour too. `updateLayerTapGestures` runs 2.0 s after a load that succeeded.
storage::StorageStatus loadDrawingFromID(EditorState& state, std::function<void()> updateLayerTapGestures);
// Writes the whole folder with its flat copy. The canvas colour is taken from the tool settings.
storage::StorageStatus saveDrawingWithFlatCopy(EditorState& state);
// Removes the project folder (nothing happens when there is none).
void deleteProjectFolder(const EditorState& state);

} // namespace plakio::editor
