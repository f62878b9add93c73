#pragma once
// Where the shipped artwork is found: by base name and type ("wp1200x628_7", "jpg") or by full file name
// ("brandWallpaper_import.png"). The catalogue and the placement ask through this interface, so a test can
// see which files were asked for; the application answers from its resource bundle.
#include "platform/resources.h"

#include <filesystem>
#include <optional>
#include <string>

namespace plakio::content {

class ResourceLookup {
  public:
    virtual ~ResourceLookup() = default;
    // Nothing when there is no such resource. Safe to call from any thread.
    virtual std::optional<std::filesystem::path> pathForResource(const std::string& baseName,
                                                                 const std::string& type) const = 0;
    virtual std::optional<std::filesystem::path> pathForResource(const std::string& fullName) const = 0;
};

// The application's resource bundle, or any folder of resource files (a test's fixtures). Names that
// could leave the folder are never found.
class BundleResources final : public ResourceLookup {
  public:
    explicit BundleResources(ResourceBundle bundle) : bundle_(std::move(bundle)) {}
    explicit BundleResources(std::filesystem::path folder) : bundle_(std::move(folder)) {}

    std::optional<std::filesystem::path> pathForResource(const std::string& baseName,
                                                         const std::string& type) const override {
        return bundle_.pathForResource(baseName, type);
    }
    std::optional<std::filesystem::path> pathForResource(const std::string& fullName) const override {
        return bundle_.pathForResource(fullName);
    }

    const ResourceBundle& bundle() const { return bundle_; }

  private:
    ResourceBundle bundle_;
};

} // namespace plakio::content
