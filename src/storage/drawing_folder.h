#pragma once
// Saving a project into its folder and loading it back into a canvas: "layers.txt", one image state,
// PNG and label state per layer, "title.txt" and "flat.png".
#include "platform/picture/image.h"
#include "platform/queue.h"
#include "storage/drawing_canvas.h"
#include "storage/image_state.h"
#include "storage/label_state.h"
#include "storage/saved_scale.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plakio::storage {

// Load and save report a status with a message for the person using the app.
struct StorageStatus {
    bool ok = true;
    std::string message;
    static StorageStatus success() { return {}; }
    static StorageStatus failure(std::string text) { return {false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

struct FormatServices {
    const ImageCodec& codec;
    const Renderer& renderer;
    MainQueue& queue;
    // Points to pixels on the screen the project is shown on; saves record it ("scale.txt").
    double screenScale = 2;
    // Loads for a drawing made once (an export from the files): large pictures of our own are decoded as
    // they are drawn instead of whole. Never for a project that is shown or edited.
    bool picturesDecodedAsDrawn = false;
    // The scale the folder's points are taken at. By default the one it was saved at (saved_scale.h), and
    // a load converts its layout from that scale to `screenScale`; given, the points are taken as they
    // stand at this scale.
    std::optional<double> folderScale = std::nullopt;
};

class DrawingFolder {
public:
    explicit DrawingFolder(FormatServices services) : s_(services) {}

    // Saving. The folder is drawings/<identifier>; the project there is replaced as a whole only when
    // every file was written, so a failed or interrupted save leaves the previous version in place.
    StorageStatus saveDrawingToDirectory(const std::filesystem::path& folder, DrawingCanvas& canvas,
                                         bool saveFlatCopy);
    // Write into an existing folder; each returns false when a file could not be written.
    StorageStatus saveDrawingLayers(const std::filesystem::path& folder, const DrawingCanvas& canvas);
    bool writeImageStateView(const View* imageView, const std::filesystem::path& file,
                             const DrawingCanvas& canvas);
    bool writeLabelStateView(const TextStickerView& label, const std::filesystem::path& file);
    bool saveDrawingTitle(const std::filesystem::path& folder, const DrawingCanvas& canvas);
    bool saveFlatDrawing(const std::filesystem::path& file, DrawingCanvas& canvas);
    // The canvas as "flat.png" shows it: the layer container on the canvas colour at the screen scale.
    Image renderFlatImage(DrawingCanvas& canvas) const;
    // What renderFlatImage draws with: it gives the layer container the canvas colour and returns the
    // options, for drawing the same picture a band at a time (or at another pixel size).
    RenderOptions flatRenderOptions(DrawingCanvas& canvas) const;

    // Loading. Everything is read and decoded first: when "layers.txt" or an existing state or image file
    // cannot be decoded, the load fails naming the file and the canvas is left untouched. The canvas
    // measures the project's pixels in points of `screenScale`; the layout is converted to them from the
    // scale the folder was saved at, so the design keeps its place and size on the canvas.
    // `updateLayerTapGestures` runs 2.0 s after a successful load.
    StorageStatus loadDrawingLayers(const std::filesystem::path& folder, DrawingCanvas& canvas,
                                    std::function<void()> updateLayerTapGestures = {});
    // The scale the last load found the folder saved at.
    const SavedScale& loadedFolderScale() const { return loadedFolderScale_; }
    static void loadDrawingTitle(const std::filesystem::path& folder, DrawingCanvas& canvas);
    // Creates a layer's image view on top of the container; applies an image state when one is given.
    void setupImageViewForLayer(const LayerRef& layer, DrawingCanvas& canvas,
                                const std::optional<ImageState>& state);
    static void setupLayerVisibility(KVDrawingLayer& layer);

private:
    // Everything of a save but the swap into place: into `folder`, linking unchanged layer pictures from
    // `project` when given, noting what each picture file holds in `record`; "title.txt" when asked, and
    // the flat copy when there is something to draw it.
    StorageStatus writeLayers(const std::filesystem::path& folder, const DrawingCanvas& canvas,
                              const std::filesystem::path* project, SavedLayerFiles::Record* record,
                              bool withTitle, const std::function<Image()>& drawFlat);
    FormatServices s_;
    SavedScale loadedFolderScale_;
};

} // namespace plakio::storage
