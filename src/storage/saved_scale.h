#pragma once
// The screen scale a project folder was saved at. Its geometry is kept in points, the project's pixels
// divided by the scale of the screen that wrote it, and no state file says which scale that was. So a
// folder written on a HiDPI laptop (scale 2) and opened on a desktop (scale 1) would show its design at
// half size unless the load converts its points first. Our own saves record the scale in "scale.txt"; for
// a folder without it (older saves, templates, projects from elsewhere) the layers tell: a wallpaper, a
// photo filling the canvas and a new project's first layer all have the canvas's size in points as their
// bounds, and "flat.png" has it in pixels.
#include "platform/geometry.h"
#include "storage/image_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plakio::storage {

inline constexpr const char* kScaleFileName = "scale.txt";

// Where nothing in a folder tells: the scale of the phones and tablets most projects come from, and of
// the demo's projects.
inline constexpr double kAssumedSavedScale = 2;

// Scales a folder may declare; anything else in "scale.txt" is ignored as damaged.
inline constexpr double kMinSavedScale = 0.5;
inline constexpr double kMaxSavedScale = 8;

struct SavedScale {
    enum class Source { Recorded, Inferred, Assumed };
    double scale = kAssumedSavedScale;
    Source source = Source::Assumed;
};
const char* sourceName(SavedScale::Source source);

// "scale.txt" as a save writes it, and its reading: nothing when missing, not a regular file, or not one
// number within the limits above.
std::string scaleRecordText(double scale);
std::optional<double> parseScaleRecord(std::string_view text);
std::optional<double> readRecordedScale(const std::filesystem::path& folder);

// The scale at which a layer with the canvas's proportions spans exactly `pixels`: the bounds of the
// layers, back-most last, as their image states give them. The scale most layers agree on wins; among
// equals the one nearest the back (a wallpaper sits there).
std::optional<double> inferScaleFromLayers(Size pixels, const std::vector<ImageState>& backToFront);

// The recorded scale, else the one the layers tell (with `pixels`, the project's size), else the assumed
// one.
SavedScale savedScaleFrom(std::optional<double> recorded, std::optional<Size> pixels,
                          const std::vector<ImageState>& backToFront);
// The same, reading the folder's "scale.txt" and image states (for a project not being loaded, as
// plakio-cli info and render do).
SavedScale savedScaleOfFolder(const std::filesystem::path& folder, std::optional<Size> pixels);

} // namespace plakio::storage
