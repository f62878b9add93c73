/*
 * Reads a saved project folder into a canvas in points and saves a re-laid copy of a canvas as a
 * new project folder. Each function drives the folder format through its own VirtualTimeQueue
 * rather than a screen's queue. Failures come back as text: loadDesign writes it to `why` and
 * returns nothing, while saveRelaid puts it in the result's `error` and leaves `folder` empty.
 */
#include "relayout/project_resizer.h"

#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage/saved_scale.h"

#include <cmath>

namespace plakio::relayout {

namespace fs = std::filesystem;
using namespace plakio::storage;

std::optional<LoadedDesign> loadDesign(const fs::path& folder, const DesignServices& services,
                                       bool forDrawingOnly, std::string* why) {
    const FlatCopySize flat = readFlatCopySize(folder, &services.codec);
    if (!flat.pixels) {
        *why = flat.problem.empty() ? "\"flat.png\" is missing, so the project has no size" : flat.problem;
        return std::nullopt;
    }
    const Size pixels = *flat.pixels;
    // The scale comes from the folder's saved scale, given the pixel size, so the canvas below
    // measures pixels divided by that scale; at scale 2, 1200 x 628 pixels gives a 600 x 314 point
    // canvas.
    const double scale = savedScaleOfFolder(folder, pixels).scale;
    // Nothing here waits for a screen: the load's delayed steps run as soon as they are due.
    VirtualTimeQueue clock;
    DrawingFolder format({services.codec, services.renderer, clock, scale, forDrawingOnly, scale});
    // The pixel size is rounded to whole pixels for `pixels`, while the canvas keeps the unrounded
    // quotient.
    LoadedDesign design{DrawingCanvas::withSize({pixels.width / scale, pixels.height / scale}),
                        scale,
                        {static_cast<std::uint64_t>(std::lround(pixels.width)),
                         static_cast<std::uint64_t>(std::lround(pixels.height))},
                        folder};
    if (auto status = format.loadDrawingLayers(folder, design.canvas); !status) {
        *why = status.message;
        return std::nullopt;
    }
    // Moves the virtual clock on by 2.0 so that the steps loadDrawingLayers queued with a delay
    // come due and run here, before the title is read and the design is returned.
    clock.advance(2.0);
    DrawingFolder::loadDrawingTitle(folder, design.canvas);
    return design;
}

NewProject saveRelaid(const DrawingCanvas& source, double scale, PixelSize size, const fs::path& documents,
                      const DesignServices& services) {
    // Starts with no folder and no error; each early return fills only `error`, so a caller tells
    // success by `folder`.
    NewProject made{size, std::nullopt, {}};
    RelaidCanvas relaid = relayCanvas(source, scale, size, services.relayout());
    relaid.canvas.drawingTitle = relaidTitle(source.drawingTitle, size);
    const ProjectStore store(documents);
    const auto folder = store.photoDirectory(ProjectStore::newDrawingID());
    if (!folder) {
        made.error = "No project folder could be named.";
        return made;
    }
    VirtualTimeQueue clock;
    DrawingFolder format({services.codec, services.renderer, clock, scale});
    if (auto status = format.saveDrawingToDirectory(*folder, relaid.canvas, true); !status) {
        made.error = status.message;
        return made;
    }
    made.folder = *folder;
    return made;
}

} // namespace plakio::relayout
