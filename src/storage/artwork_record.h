#pragma once
// Which catalogue artwork each layer's picture came from, so that a design re-laid into another format can
// take the same wallpaper drawn for that format. The platform's files say nothing of it, so it is a file
// of our own in the project folder, "artwork.txt", which other readers ignore: one line per layer,
// "<layer identifier> <artwork name>" ("0F3C...-...-9A1B wp1200x628_7"). A layer without a line (a photo,
// a label, a project from elsewhere) has no known source.
#include "storage/drawing_layer.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::storage {

inline constexpr const char* kArtworkRecordFileName = "artwork.txt";
// Far more than any project needs: a line per layer of the most layers a project may have.
inline constexpr std::uintmax_t kMaxArtworkRecordBytes = 256 * 1024;

// A catalogue artwork's base name: letters, digits, '_' and '-', at most 64 characters.
bool isArtworkName(std::string_view name);

// The lines of the layers that name an artwork, front-most first; empty when none does.
std::string artworkRecordText(const std::vector<LayerRef>& layers);
// Layer identifier to artwork name. Lines that are malformed, name an unusable identifier or an
// artwork name that is not one are skipped, so a damaged record costs only its damaged lines.
std::map<std::string, std::string> parseArtworkRecord(std::string_view text);
// The folder's record; empty when it has none or it is not a regular file within the size bound.
std::map<std::string, std::string> readArtworkRecord(const std::filesystem::path& folder);

} // namespace plakio::storage
