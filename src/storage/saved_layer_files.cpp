/*
 * Checks a remembered layer file against the folder, image and on-disk stamp recorded by the last
 * taken Record.
 */
#include "storage/saved_layer_files.h"

namespace plakio::storage {

bool SavedLayerFiles::holds(const std::filesystem::path& folder, const std::string& fileName,
                            const ImageRef& image) const {
    if (!image || known_.folder_.empty() || folder != known_.folder_) return false;
    const auto it = known_.entries_.find(fileName);
    // A freed image locks to null and never matches.
    if (it == known_.entries_.end() || it->second.image.lock() != image) return false;
    return stampOfFileInFolder(folder, fileName) == it->second.stamp;
}

} // namespace plakio::storage
