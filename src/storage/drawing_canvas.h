#pragma once
// What a project folder saves and loads: the layer records, the layer container with the layers' image
// views and the text labels, and the canvas colour bookkeeping. The editor owns one of these.
#include "platform/color.h"
#include "platform/picture/image.h"
#include "platform/view/view.h"
#include "storage/drawing_layer.h"
#include "storage/saved_layer_files.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plakio::storage {

struct DrawingCanvas {
    // The canvas view: its background is the canvas colour.
    std::shared_ptr<View> canvasView = std::make_shared<View>();
    // Inside the canvas view; holds the layers' image views and the labels; clips to its bounds.
    std::shared_ptr<View> layersView = std::make_shared<View>();
    // Element 0 is the front-most layer.
    std::vector<LayerRef> layers;
    std::vector<std::shared_ptr<TextStickerView>> labels;
    bool setUpBackgroundColor = false;
    bool userDidChangeBackgroundColor = false;
    std::optional<std::string> drawingTitle;

    // A canvas of the given size in points, with the container filling it.
    static DrawingCanvas withSize(Size points);
    // The canvas colour, kept here and nowhere else; the canvas view shows it. Its identity matters: only
    // the shared default white counts as "white" when saving.
    const Color& canvasColor() const { return canvasColor_; }
    void setCanvasColor(const Color& color);

    // The canvas as it is saved ("flat.png") and exported: the layers over the canvas colour, without the
    // resize frame, whatever the zoom; at `scale` pixels per point, or at exactly `pixels` (an export's
    // custom size), so that labels stay sharp at any size instead of being stretched from the saved
    // picture.
    RenderOptions renderOptions(double scale, std::optional<std::pair<int, int>> pixels = std::nullopt);
    Image render(const Renderer& renderer, double scale,
                 std::optional<std::pair<int, int>> pixels = std::nullopt);

    // Which of the project folder's layer files hold which of these layers' images.
    SavedLayerFiles& savedLayerFiles() { return savedLayerFiles_; }
    const SavedLayerFiles& savedLayerFiles() const { return savedLayerFiles_; }

private:
    SavedLayerFiles savedLayerFiles_;

  private:
    Color canvasColor_ = Color::defaultWhite();
};

} // namespace plakio::storage
