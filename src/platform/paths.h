#pragma once
// Where the application keeps its documents, settings and album.
#include <filesystem>
#include <optional>
#include <string>

namespace plakio {

struct DataLocations {
    std::filesystem::path documents; // projects live in documents/drawings
    std::filesystem::path settingsFile;
    std::filesystem::path pictures; // the photo album

    // `--data-dir DIR` or PLAKIO_DATA_DIR move all of it under DIR; otherwise the XDG locations
    // (~/.local/share/Plakio, ~/.config/Plakio, ~/Pictures/Plakio).
    static DataLocations resolve(const std::optional<std::filesystem::path>& dataDirOption);
    static DataLocations under(const std::filesystem::path& dataDir);
};

} // namespace plakio
