#include "cli/loaded_project.h"

#include "platform/content_limits.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"
#include "storage/flat_copy.h"
#include "storage/project_reader.h"
#include "storage/saved_scale.h"

#include <cstdio>

namespace plakio::cli {

namespace fs = std::filesystem;
using namespace plakio::storage;

std::optional<LoadedProject> loadProject(const fs::path& folder, std::optional<double> scaleOverride,
                                         const CliServices& services, std::string* why, LoadedFor use) {
    const FlatCopySize flat = readFlatCopySize(folder, &services.codec);
    if (flat.oversized) {
        *why = flat.problem;
        return std::nullopt;
    }
    const std::optional<Size> pixelSize = flat.pixels;
    // Drawn at the scale of its points, nothing is converted.
    const double scale = scaleOverride ? *scaleOverride : savedScaleOfFolder(folder, pixelSize).scale;
    // Nothing here waits for a screen: the load's delayed steps run as soon as they are due.
    VirtualTimeQueue clock;
    // Drawn once, a band at a time: large pictures are decoded as each band needs them.
    DrawingFolder format({services.codec, services.renderer, clock, scale,
                          /*picturesDecodedAsDrawn=*/use == LoadedFor::Drawing, /*folderScale=*/scale});
    Size points = pixelSize ? Size{pixelSize->width / scale, pixelSize->height / scale} : Size{0, 0};
    LoadedProject project{DrawingCanvas::withSize(points), {}, {}, scale};
    DrawingCanvas& canvas = project.canvas;
    if (auto status = format.loadDrawingLayers(folder, canvas); !status) {
        *why = status.message;
        return std::nullopt;
    }
    clock.advance(2.0); // let the delayed steps of the load settle
    if (!pixelSize) {
        Rect all;
        for (const auto& v : canvas.layersView->subviews())
            all = all.unionWith(v->frame());
        points = Size{all.maxX(), all.maxY()};
        char what[64];
        std::snprintf(what, sizeof what, "at scale %g the layers reach", scale);
        if (auto tooLarge = canvasSizeProblem({points.width * scale, points.height * scale}, what)) {
            *why = *tooLarge;
            return std::nullopt;
        }
        canvas.canvasView->setFrame(Rect{{0, 0}, points});
        canvas.layersView->setFrame(Rect{{0, 0}, points});
    }
    if (!(points.width > 0 && points.height > 0)) {
        *why = "the project has no size to render";
        return std::nullopt;
    }
    project.flat = format.flatRenderOptions(canvas);
    const PixelExtent pixels = renderedPixelSize(canvas.layersView->bounds().size, project.flat);
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > limits::kMaxCanvasPixels ||
        pixels.height > limits::kMaxCanvasPixels) {
        *why = "the canvas could not be drawn";
        return std::nullopt;
    }
    project.native = {static_cast<std::uint64_t>(pixels.width), static_cast<std::uint64_t>(pixels.height)};
    return project;
}

} // namespace plakio::cli
