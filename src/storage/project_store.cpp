/*
 * Derives the drawings folder and per-project folders from the documents directory, and lists,
 * cleans up and deletes project folders straight from the file system. A folder is a project only
 * while it holds "layers.txt", and listing and cleanup both skip names that isSafePathComponent
 * rejects. Cleanup runs through scheduleOrphanCleanup, which hops from the main queue to the
 * background queue with a copy of the store.
 */
#include "storage/project_store.h"

#include "platform/files.h"
#include "platform/uuid.h"

#include <algorithm>

namespace plakio::storage {

namespace fs = std::filesystem;

ProjectStore::ProjectStore(fs::path documentsDirectory) : documents_(std::move(documentsDirectory)) {}

fs::path ProjectStore::drawingsDirectory() const { return documents_ / kDrawingsFolderName; }

// A rejected identifier is never joined into a path.
std::optional<fs::path> ProjectStore::photoDirectory(std::string_view drawingID) const {
    if (!isSafePathComponent(drawingID)) return std::nullopt;
    return drawingsDirectory() / fs::path(std::string(drawingID));
}

bool ProjectStore::isProject(const fs::path& folder) {
    std::error_code ec;
    // Any item counts, as the rule says "item", not "file"; a symlink loop or dangling link does not.
    return fs::exists(folder / kLayersFileName, ec);
}

std::optional<fs::file_time_type> ProjectStore::modDateForFileAtPath(const fs::path& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return time;
}

std::vector<fs::path> ProjectStore::populateDrawings() const {
    struct Entry {
        fs::path path;
        fs::file_time_type date;
    };
    std::vector<Entry> kept;
    std::error_code ec;
    const fs::path dir = drawingsDirectory();
    // A missing drawings directory sets ec at construction, so the loop never runs and the list is
    // empty.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isSafePathComponent(name)) continue;
        const fs::path folder = dir / name;
        if (!isProject(folder)) continue;
        // A "layers.txt" that vanished in between sorts last.
        kept.push_back({folder, modDateForFileAtPath(folder / kLayersFileName).value_or(fs::file_time_type::min())});
    }
    // stable_sort keeps directory order among equal dates, such as several entries at min().
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
    std::vector<fs::path> out;
    out.reserve(kept.size());
    for (auto& e : kept) out.push_back(std::move(e.path));
    return out;
}

int ProjectStore::cleanupOrphanedDrawings() const {
    int removed = 0;
    std::error_code ec;
    const fs::path dir = drawingsDirectory();
    std::vector<fs::path> orphans;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isSafePathComponent(name)) continue;
        if (!isProject(dir / name)) orphans.push_back(dir / name);
    }
    // Removal waits until the listing ends, so the directory is not changed under its own
    // iterator.
    for (const auto& path : orphans) {
        std::error_code removeError;
        // remove_all does not follow a symbolic link out of the drawings directory.
        if (fs::remove_all(path, removeError) > 0 && !removeError) ++removed;
    }
    return removed;
}

void ProjectStore::scheduleOrphanCleanup(MainQueue& main, BackgroundQueue& background, double delaySeconds) const {
    // Copying the store frees both closures from this object's lifetime; background is captured by
    // reference and must outlive the delay.
    const ProjectStore copy = *this;
    main.after(delaySeconds, [copy, &background] {
        // Silent by design: a folder that cannot be removed is simply tried again next time.
        background.async([copy] { copy.cleanupOrphanedDrawings(); });
    });
}

bool ProjectStore::deleteDrawing(std::string_view drawingID) const {
    auto folder = photoDirectory(drawingID);
    if (!folder) return false;
    std::error_code ec;
    fs::remove_all(*folder, ec);
    // True means only that the identifier was accepted; the folder may remain.
    return true;
}

std::string ProjectStore::newDrawingID() { return makeUuidString(); }

} // namespace plakio::storage
