#pragma once
// The ready-made projects shipped with the application. They live in the read-only resources, one set
// per screen class, and are copied once per installation into the drawings directory, where they
// become ordinary projects.
#include "platform/device.h"
#include "platform/settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::storage {

inline constexpr const char* kPremadeTemplatesFolderName = "Premade Templates";
// Sets whose positions are in points of a screen with 2 and with 3 pixels per point.
inline constexpr const char* kPremadeSetScale2 = "iPhone 6";
inline constexpr const char* kPremadeSetScale3 = "iPhone 6+";

// The subfolder of the templates folder that suits the device, or nothing when the folder itself does.
std::optional<std::string> premadeTemplatesSubfolder(const DeviceInfo& device);

// What one copy did; the gallery ignores it, tests and tools read it.
struct PremadeCopyResult {
    std::filesystem::path source;
    std::vector<std::string> copied;  // entry names, in the order they were copied
    std::vector<std::string> skipped; // something already existed at the destination
    std::vector<std::string> errors;  // collected, never acted upon
};

class PremadeTemplates {
  public:
    // `resourceDirectory` holds the "Premade Templates" folder; `documentsDirectory` holds "drawings".
    PremadeTemplates(std::filesystem::path resourceDirectory, std::filesystem::path documentsDirectory,
                     DeviceInfo device);

    // Copies every entry of the device's set that does not exist yet in the drawings directory. Nothing
    // already there is touched; each entry appears under its own name only when completely copied.
    PremadeCopyResult copyPremadeTemplatesDirectory(std::string_view name) const;

    std::filesystem::path drawingsDirectory() const;

  private:
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    DeviceInfo device_;
};

// What the gallery runs while it loads: unless "CopyPremadeDesignsOneTime" is set, sets it, writes the
// settings through and then copies, so the copy is attempted at most once per installation even when it
// fails part-way or the user later deletes every premade project. Returns whether a copy was attempted.
bool installPremadeTemplatesIfNeeded(SettingsStore& settings, const DeviceInfo& device,
                                     const std::filesystem::path& resourceDirectory,
                                     const std::filesystem::path& documentsDirectory,
                                     PremadeCopyResult* result = nullptr);

} // namespace plakio::storage
