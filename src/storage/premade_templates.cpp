#include "storage/premade_templates.h"

#include "app/settings_keys.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/uuid.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"

#include <algorithm>
#include <system_error>

namespace plakio::storage {

namespace fs = std::filesystem;

std::optional<std::string> premadeTemplatesSubfolder(const DeviceInfo& device) {
    // The screen height of the portrait screen, whichever way the size was given.
    const double h = std::max(device.screenSize.width, device.screenSize.height);
    switch (device.idiom) {
    case Idiom::Phone:
        if (h == 736 || h == 812 || h >= 844) return kPremadeSetScale3;
        if (h == 667 || h <= 568) return kPremadeSetScale2;
        return std::nullopt;
    case Idiom::Pad:
        return kPremadeSetScale2;
    case Idiom::Unspecified:
        return std::nullopt;
    }
    return std::nullopt;
}

PremadeTemplates::PremadeTemplates(fs::path resourceDirectory, fs::path documentsDirectory, DeviceInfo device)
    : resources_(std::move(resourceDirectory)), documents_(std::move(documentsDirectory)), device_(device) {}

fs::path PremadeTemplates::drawingsDirectory() const {
    return documents_ / kDrawingsFolderName;
}

namespace {

void collect(PremadeCopyResult& result, const std::string& what, const fs::path& path,
             const std::error_code& ec) {
    result.errors.push_back(what + " \"" + path.string() + "\": " + ec.message());
}

std::vector<std::string> sortedEntryNames(const fs::path& dir, PremadeCopyResult& result) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        collect(result, "Could not list", dir, ec);
        return names;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) collect(result, "Could not list", dir, ec);
    std::sort(names.begin(), names.end());
    return names;
}

bool somethingExistsAt(const fs::path& path) {
    std::error_code ec;
    // A dangling link or an unreadable entry is something too: it is the user's, not ours to replace.
    const fs::file_status status = fs::symlink_status(path, ec);
    return ec ? ec != std::errc::no_such_file_or_directory : status.type() != fs::file_type::not_found;
}

} // namespace

PremadeCopyResult PremadeTemplates::copyPremadeTemplatesDirectory(std::string_view name) const {
    PremadeCopyResult result;
    const auto subfolder = premadeTemplatesSubfolder(device_);
    result.source = resources_ / fs::path(std::string(name));
    if (subfolder) result.source /= *subfolder;

    const fs::path drawings = drawingsDirectory();
    std::error_code ec;
    if (fs::is_directory(drawings, ec)) {
        plakioLog("Directory exists! %s", drawings.c_str());
    } else if (!fs::create_directory(drawings, ec) || ec) {
        collect(result, "Could not create", drawings, ec);
    }

    // Entries are copied beside the drawings directory first and moved in whole, so the gallery never
    // lists a half-copied project. The staging area is cleared at every start if a copy was cut short.
    const fs::path staging = documents_ / kStagingFolderName;
    fs::create_directory(staging, ec);
    const StagingLease lease(documents_);

    for (const std::string& entry : sortedEntryNames(result.source, result)) {
        if (!isSafePathComponent(entry)) {
            result.errors.push_back("Skipped an entry with an unusable name");
            continue;
        }
        // The folder itself also holds the sets of the two screen classes: they are not projects.
        if (!subfolder && (entry == kPremadeSetScale2 || entry == kPremadeSetScale3)) continue;
        const fs::path destination = drawings / entry;
        if (somethingExistsAt(destination)) {
            plakioLog("File exists: %s", destination.c_str());
            result.skipped.push_back(entry);
            continue;
        }
        const fs::path temporary = staging / (entry + ".premade-" + makeUuidString());
        fs::copy(result.source / entry, temporary, fs::copy_options::recursive, ec);
        if (ec) {
            collect(result, "Could not copy", result.source / entry, ec);
            fs::remove_all(temporary, ec);
            continue;
        }
        // Checked again: the move must never replace what appeared in the meantime.
        if (somethingExistsAt(destination)) {
            plakioLog("File exists: %s", destination.c_str());
            result.skipped.push_back(entry);
            fs::remove_all(temporary, ec);
            continue;
        }
        fs::rename(temporary, destination, ec);
        if (ec) {
            collect(result, "Could not move", destination, ec);
            fs::remove_all(temporary, ec);
            continue;
        }
        result.copied.push_back(entry);
    }
    fs::remove(staging, ec); // only when empty: a save may be using it
    return result;
}

bool installPremadeTemplatesIfNeeded(SettingsStore& settings, const DeviceInfo& device,
                                     const fs::path& resourceDirectory, const fs::path& documentsDirectory,
                                     PremadeCopyResult* result) {
    if (settings.boolForKey(keys::CopyPremadeDesignsOneTime)) return false;
    settings.setBool(keys::CopyPremadeDesignsOneTime, true);
    settings.synchronize();
    PremadeCopyResult copy = PremadeTemplates(resourceDirectory, documentsDirectory, device)
                                 .copyPremadeTemplatesDirectory(kPremadeTemplatesFolderName);
    if (result) *result = std::move(copy);
    return true;
}

} // namespace plakio::storage
