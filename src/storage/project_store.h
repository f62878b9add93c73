#pragma once
// Where projects live: one folder per project directly under the drawings directory, named by the
// project's identifier. The file system is the only record.
#include "platform/queue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::storage {

inline constexpr const char* kLayersFileName = "layers.txt";
inline constexpr const char* kFlatFileName = "flat.png";
inline constexpr const char* kTitleFileName = "title.txt";
inline constexpr const char* kDrawingsFolderName = "drawings";

class ProjectStore {
public:
    explicit ProjectStore(std::filesystem::path documentsDirectory);

    // documents/drawings, computed on every use; nothing creates it ahead of time.
    std::filesystem::path drawingsDirectory() const;
    // The folder of a project; nothing when the identifier could leave the drawings directory.
    std::optional<std::filesystem::path> photoDirectory(std::string_view drawingID) const;

    // A folder is a project when an item named "layers.txt" exists directly inside it.
    static bool isProject(const std::filesystem::path& folder);
    // Project folders newest first by the modification date of their "layers.txt". Entries whose names
    // could not be joined safely are skipped. Nothing is decoded.
    std::vector<std::filesystem::path> populateDrawings() const;
    // Modification time of the item, or nothing when it is missing.
    static std::optional<std::filesystem::file_time_type> modDateForFileAtPath(const std::filesystem::path& path);

    // Removes every entry of the drawings directory that is not a project (folders and plain files,
    // hidden ones too). Errors are ignored and the entry stays. Returns how many entries were removed.
    int cleanupOrphanedDrawings() const;
    // The cleanup as the gallery runs it: `delaySeconds` after it loads, on the background queue.
    void scheduleOrphanCleanup(MainQueue& main, BackgroundQueue& background, double delaySeconds = 4.0) const;

    // Removes a project folder with everything in it; errors are ignored. False for an unsafe identifier.
    bool deleteDrawing(std::string_view drawingID) const;

    // A fresh identifier: upper-case canonical UUID.
    static std::string newDrawingID();

private:
    std::filesystem::path documents_;
};

} // namespace plakio::storage
