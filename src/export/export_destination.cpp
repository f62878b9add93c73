/*
 * Settles the extension of a chosen export file and binds the export folder to its settings key,
 * with the Pictures folder as fallback.
 */
#include "export/export_destination.h"

#include "app/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace plakio::exporting {

namespace fs = std::filesystem;

fs::path withExtension(const fs::path& file, ExportFormat format) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The check ignores case: "banner.PNG" for a PNG export comes back unchanged.
    if (!extension.empty() && formatNamed(extension.substr(1)) == format) return file;
    fs::path named = file;
    named += std::string(".") + extensionFor(format);
    return named;
}

ExportFolder::ExportFolder(SettingsStore& settings, fs::path pictures)
    : RememberedFolder(settings, keys::ExportFolder, std::move(pictures)) {}

} // namespace plakio::exporting
