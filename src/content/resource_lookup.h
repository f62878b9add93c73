#pragma once
// Where the shipped artwork is found: by base name and type ("wp1200x628_7", "jpg") or by full file name
// ("brandWallpaper_import.png"). The application looks in its resource bundle; tests and benchmarks
// point a `DirectoryResources` at a folder of files.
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

// The files of one folder, by name. Names that could leave the folder are never found.
class DirectoryResources final : public ResourceLookup {
  public:
    explicit DirectoryResources(std::filesystem::path directory) : directory_(std::move(directory)) {}

    std::optional<std::filesystem::path> pathForResource(const std::string& baseName,
                                                         const std::string& type) const override;
    std::optional<std::filesystem::path> pathForResource(const std::string& fullName) const override;

    const std::filesystem::path& directory() const { return directory_; }

  private:
    std::filesystem::path directory_;
};

} // namespace plakio::content
