#pragma once
// Starting the real application on a data directory of the test's own, with the premade templates
// counted as installed so that the gallery holds only what the test put there. Without a device the
// window's size decides the device class, as on a desktop.
#include "application.h"

#include "app/settings_keys.h"
#include "platform/settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plakio::ui::testsupport {

// `firstStart` leaves the first-use tips due; otherwise the application is past its first start and no
// tour comes over the screens a test drives.
inline std::unique_ptr<Application> startApplication(const std::filesystem::path& dataDir,
                                                     const std::optional<std::string>& device,
                                                     bool firstStart = false) {
    LaunchOptions options;
    options.common.device = device;
    options.common.dataDir = dataDir;
    FileSettingsStore settings(locationsForOptions(options).settingsFile);
    settings.setBool(keys::CopyPremadeDesignsOneTime, true);
    settings.setBool(keys::downloaded, !firstStart);
    settings.synchronize();
    auto app = std::make_unique<Application>(options);
    if (!app->start()) return nullptr;
    return app;
}

} // namespace plakio::ui::testsupport
