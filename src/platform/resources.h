#pragma once
// The application's resource bundle: the directory of artwork written by the build (wallpapers, brand
// designs, previews, interface pictures, premade templates), looked up by name as the platform's
// bundles are: a base name and a type, or a full file name.
#include <filesystem>
#include <optional>
#include <string_view>

namespace plakio {

// Where to look for the bundle, in order: the PLAKIO_RESOURCES_DIR variable, `<executable dir>/../share/plakio/
// resources` (installed under a prefix: bin/plakio beside share/plakio), `<executable dir>/../resources` (the
// build directory's bin/ beside its resources/), then the build tree's resources. Each place counts only
// when it is an existing directory.
struct ResourceSearch {
    std::optional<std::filesystem::path> environmentDirectory; // the value of PLAKIO_RESOURCES_DIR
    std::optional<std::filesystem::path> executablePath;
    std::optional<std::filesystem::path> buildTreeDirectory;
};

class ResourceBundle {
  public:
    explicit ResourceBundle(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // `baseName` "." `type` ("wp1200x628_7", "jpg"); an empty type means the base name alone, and a
    // leading dot of the type is allowed ("jpg" and ".jpg" find the same file). Nothing when the file
    // is missing or is not a regular file, or when the name could leave the bundle (a separator, "..",
    // an empty name).
    std::optional<std::filesystem::path> pathForResource(std::string_view baseName,
                                                         std::string_view type) const;
    // The same with the full file name ("brandWallpaper_import.png").
    std::optional<std::filesystem::path> pathForResource(std::string_view fullName) const;
    // A folder of the bundle by name ("Premade Templates"); nothing when missing or unsafe.
    std::optional<std::filesystem::path> pathForDirectory(std::string_view name) const;

    // The first place of `search` that exists.
    static std::optional<ResourceBundle> locate(const ResourceSearch& search);
    // `locate` with this process's environment, executable and the build tree this code was built in.
    static std::optional<ResourceBundle> forRunningProgram();
    // The search of a program at `executable`: the build tree is looked in only by programs inside it (the
    // tests), so an installed copy never reads the directory it happened to be built in.
    static ResourceSearch searchFor(std::optional<std::filesystem::path> environmentDirectory,
                                    std::optional<std::filesystem::path> executable,
                                    std::optional<std::filesystem::path> buildTreeDirectory);

  private:
    std::filesystem::path root_;
};

// The running program's file (from /proc/self/exe); nothing where the system does not tell.
std::optional<std::filesystem::path> currentExecutablePath();

} // namespace plakio
