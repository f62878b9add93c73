#pragma once
// The image state of a layer: its image view's geometry and, sometimes, the canvas colour.
#include "platform/color.h"
#include "platform/geometry.h"
#include "storage/state_archive.h"

#include <optional>
#include <string>

namespace plakio::storage {

inline constexpr const char* kImageStateTransform = "transform";
inline constexpr const char* kImageStateCenter = "center";
inline constexpr const char* kImageStateBounds = "bounds";
inline constexpr const char* kImageStateBackgroundColor = "layerBackgroundColor";

struct ImageState {
    AffineTransform transform;
    Point center;
    Rect bounds;
    std::optional<std::string> layerBackgroundColor; // colour string

    // A layer without an image view is written with all-zero geometry.
    static ImageState fromView(const View* imageView);
    // The geometry in points of a screen `factor` times as dense (a folder saved at scale 2 shown at
    // scale 1 has factor 2): centre, bounds and the transform's translation; turning and scaling stay.
    void rescale(double factor);
    // The canvas colour goes in unless it is the shared default white and the user never changed it.
    void recordCanvasColor(const Color& primaryColor, bool userDidChangeBackgroundColor);

    StateEntries entries() const;
    static ImageState fromDictionary(const StateDictionary& d);
};

} // namespace plakio::storage
