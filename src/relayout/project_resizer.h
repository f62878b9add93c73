#pragma once
// A saved design read from its folder and re-laid into other sizes: as new projects beside it in the
// drawings directory (the app's "All Formats…" sheet, plakio-cli resize) or as pictures drawn without
// making projects (plakio-cli export --formats). The folder is read whole through the guarded readers
// before anything is written; each new project is saved like any other, crash-safe with its own
// "flat.png", so a failure leaves no half-written project behind.
#include "relayout/relayout.h"
#include "relayout/target_sizes.h"

#include <filesystem>
#include <optional>
#include <string>

namespace plakio::relayout {

struct DesignServices {
    const ImageCodec& codec;
    const Renderer& renderer;
    const TextMeasurer& measurer;
    const content::ResourceLookup* resources = nullptr;
    RelayoutServices relayout() const { return {codec, measurer, resources}; }
};

// A design as its folder holds it, in the points it was saved in.
struct LoadedDesign {
    storage::DrawingCanvas canvas;
    double scale = 2; // points to pixels
    PixelSize pixels; // the project's size, as its "flat.png" gives it
    std::filesystem::path folder;
};

// Nothing, with the reason (the guarded reader's, naming the file), when the folder is no project that
// can be read, or its "flat.png" gives no size. `forDrawingOnly` leaves large pictures to be decoded as
// they are drawn: for a design that is drawn once and never saved.
std::optional<LoadedDesign> loadDesign(const std::filesystem::path& folder, const DesignServices& services,
                                       bool forDrawingOnly, std::string* why);

struct NewProject {
    PixelSize size;
    // The new project's folder in the drawings directory, when it was made.
    std::optional<std::filesystem::path> folder;
    // Why not, naming the cause ("Could not write "flat.png": No space left on device.").
    std::string error;
};

// `source` (measuring its project's pixels divided by `scale`) re-laid at `size` and saved as a new
// project in the drawings directory of `documents`, under a fresh identifier, titled after the design
// and the size. The source is not changed.
NewProject saveRelaid(const storage::DrawingCanvas& source, double scale, PixelSize size,
                      const std::filesystem::path& documents, const DesignServices& services);

} // namespace plakio::relayout
