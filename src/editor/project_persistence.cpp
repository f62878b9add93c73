/*
 * Ties the editor state to its project folder on disk. projectFolderFor turns the drawing
 * identifier into that folder, and loading, saving and deleting each stop when it gives nothing.
 * Loading and saving go through a DrawingFolder built fresh from the state's services on every
 * call.
 */
#include "editor/project_persistence.h"

#include "editor/tool_settings.h"
#include "editor/undo_steps.h"
#include "storage/project_store.h"

namespace plakio::editor {

storage::DrawingFolder drawingFolderFor(const EditorState& state) {
    const auto& s = state.services;
    return storage::DrawingFolder({s.codec, s.renderer, s.queue, s.device.scale});
}

std::optional<std::filesystem::path> projectFolderFor(const EditorState& state) {
    if (!state.drawingID) return std::nullopt;
    return storage::ProjectStore(state.services.documentsDirectory).photoDirectory(*state.drawingID);
}

storage::StorageStatus loadDrawingFromID(EditorState& state, std::function<void()> updateLayerTapGestures) {
    const auto folder = projectFolderFor(state);
    if (!folder) return storage::StorageStatus::failure("This project has no usable identifier.");
    auto drawingFolder = drawingFolderFor(state);
    // The title is read only after the layers load, and a failed layer load returns at once,
    // leaving the title and the active index untouched.
    auto status = drawingFolder.loadDrawingLayers(*folder, state.canvas, std::move(updateLayerTapGestures));
    if (!status) return status;
    storage::DrawingFolder::loadDrawingTitle(*folder, state.canvas);
    state.activeLayerIndex = 0;
    return status;
}

storage::StorageStatus saveDrawingWithFlatCopy(EditorState& state) {
    const auto folder = projectFolderFor(state);
    if (!folder) return storage::StorageStatus::failure("This project has no usable identifier.");
    // Undone additions wait at the parking place until the next gesture removes them; they are no part
    // of the project. (Hidden, they are not drawn into the flat copy either.)
    const auto allLayers = state.canvas.layers;
    std::erase_if(state.canvas.layers, [](const storage::LayerRef& layer) {
        // A layer whose image view is already gone fails the lock and is kept, because only a
        // live, parked view counts for removal.
        const auto view = layer->imageView.lock();
        return view && isParked(*view);
    });
    auto status = drawingFolderFor(state).saveDrawingToDirectory(*folder, state.canvas, true);
    state.canvas.layers = allLayers;
    return status;
}

void deleteProjectFolder(const EditorState& state) {
    if (!state.drawingID) return;
    storage::ProjectStore(state.services.documentsDirectory).deleteDrawing(*state.drawingID);
}

} // namespace plakio::editor
