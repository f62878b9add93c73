#include "export/export_destination.h"

#include "app/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace plakio::exporting {

namespace fs = std::filesystem;

fs::path withExtension(const fs::path& file, ExportFormat format) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (!extension.empty() && formatNamed(extension.substr(1)) == format) return file;
    fs::path named = file;
    named += std::string(".") + extensionFor(format);
    return named;
}

fs::path ExportFolder::startFolder() const {
    if (auto stored = settings_.stringForKey(keys::ExportFolder); stored && !stored->empty()) {
        const fs::path folder(*stored);
        std::error_code ec;
        // A folder since removed or unmounted opens nowhere useful: Pictures again.
        if (folder.is_absolute() && fs::is_directory(folder, ec)) return folder;
    }
    return pictures_;
}

void ExportFolder::remember(const fs::path& chosenFile) {
    const fs::path folder = chosenFile.parent_path();
    if (folder.empty() || !folder.is_absolute()) return;
    settings_.setString(keys::ExportFolder, folder.string());
    settings_.synchronize();
}

} // namespace plakio::exporting
