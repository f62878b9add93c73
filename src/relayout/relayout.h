#pragma once
// One design, re-laid onto a canvas of another size. The wallpaper becomes the same catalogue wallpaper
// drawn for the new format (or, for a size no format has, the nearest format's), covering the canvas; a
// wallpaper of unknown source or a photo under everything is scaled to cover and centred. Every other
// layer keeps its anchor (anchor.h), scaled by the smaller of the two sides' ratios and shrunk further
// where it would no longer fit; turning, order, visibility, opacity and styling stay. Labels scale with
// their layer and are laid out again; one that would leave the canvas or come to cover another label it
// did not cover wraps narrower, then shrinks, until it does neither.
//
// Plain work on a canvas in memory: no window, no folder. The app and plakio-cli both come here.
#include "content/resource_lookup.h"
#include "export/export_size.h"
#include "platform/picture/image.h"
#include "platform/text_measurer.h"
#include "storage/drawing_canvas.h"

#include <string>
#include <vector>

namespace plakio::relayout {

struct RelayoutServices {
    const ImageCodec& codec;
    const TextMeasurer& measurer;
    // Where the catalogue's wallpapers are; without it every wallpaper is covered as it is.
    const content::ResourceLookup* resources = nullptr;
};

struct RelaidCanvas {
    storage::DrawingCanvas canvas;
    // What could not be done as asked and was done otherwise ("wallpaper wp1200x444_7 is missing from
    // the resources; the old one covers the canvas"), for a log or a command's warnings.
    std::vector<std::string> notes;
};

// A copy of `source`, whose canvas measures its project's pixels divided by `scale`, re-laid onto a
// canvas of `target` pixels (the same scale). `source` is not changed.
RelaidCanvas relayCanvas(const storage::DrawingCanvas& source, double scale, exporting::PixelSize target,
                         const RelayoutServices& services);

// The catalogue wallpaper `artworkName` ("wp1200x628_7") drawn for the format nearest `target`'s
// proportions ("wp1200x444_7" for 1200 x 444); nothing when the name is no wallpaper of the catalogue.
std::optional<std::string> wallpaperForSize(const std::string& artworkName, exporting::PixelSize target);

} // namespace plakio::relayout
