#pragma once
// A project folder rebuilt into a canvas ready to draw, as every command that draws a project needs it.
#include "cli/cli.h"
#include "export/export_image.h"
#include "storage/drawing_canvas.h"

#include <filesystem>
#include <optional>
#include <string>

namespace plakio::cli {

// A project rebuilt from its layer files, ready to be drawn as "flat.png" would hold it: the canvas
// measures the project's pixels divided by the scale it was saved at (or `scaleOverride`, taken as the
// scale of the folder's points); without "flat.png" the layers' states are all there is, so the canvas
// then spans the union of the layers' frames.
struct LoadedProject {
    storage::DrawingCanvas canvas;
    RenderOptions flat;          // the flat copy's drawing
    exporting::PixelSize native; // its pixels
    double scale = 1;            // points to pixels, as the folder was saved
};

enum class LoadedFor {
    Drawing, // drawn once: large pictures decoded band by band as they are drawn
    Saving,  // saved again as a project: every picture decoded whole, as the editor holds it
};

std::optional<LoadedProject> loadProject(const std::filesystem::path& folder,
                                         std::optional<double> scaleOverride, const CliServices& services,
                                         std::string* why, LoadedFor use = LoadedFor::Drawing);

} // namespace plakio::cli
