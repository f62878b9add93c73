/*
 * Finds the resource bundle's directory and resolves names inside it. `forRunningProgram` gathers
 * the environment variable, the executable's path and the compiled-in build directory. `searchFor`
 * drops the build directory unless the program sits inside that tree, and `locate` returns the
 * first candidate that is an existing directory. Each lookup on the resulting bundle checks the
 * name with `isSafePathComponent` before joining it to `root_`, and returns a path only when the
 * filesystem confirms the right kind of entry.
 */
#include "platform/resources.h"

#include "platform/files.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace plakio {

namespace fs = std::filesystem;

namespace {

// An empty path is rejected outright rather than handed to the filesystem. Errors such as missing
// permissions read as "not a directory" through `ec` instead of throwing.
bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::optional<fs::path> ResourceBundle::pathForResource(std::string_view baseName,
                                                        std::string_view type) const {
    // Only one leading dot is stripped, so ".jpg" and "jpg" both yield "wp.jpg" for base "wp".
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    // The type is checked on its own too: "png/.." must not pass as part of a harmless-looking name.
    if (!type.empty() && !isSafePathComponent(type)) return std::nullopt;
    std::string name(baseName);
    if (!type.empty()) name.append(".").append(type);
    return pathForResource(name);
}

// The bundle root is joined with the name only after the safety check. A directory or a missing
// entry of that name gives nothing.
std::optional<fs::path> ResourceBundle::pathForResource(std::string_view fullName) const {
    if (!isSafePathComponent(fullName)) return std::nullopt;
    fs::path path = root_ / fs::path(std::string(fullName));
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<fs::path> ResourceBundle::pathForDirectory(std::string_view name) const {
    if (!isSafePathComponent(name)) return std::nullopt;
    fs::path path = root_ / fs::path(std::string(name));
    if (!isDirectory(path)) return std::nullopt;
    return path;
}

// An installed layout and a build layout are both tried relative to the executable. For
// "/opt/p/bin/plakio" the first candidate normalises to "/opt/p/share/plakio/resources". The
// environment and build-tree directories are returned as given, without normalising.
std::optional<ResourceBundle> ResourceBundle::locate(const ResourceSearch& search) {
    if (search.environmentDirectory && isDirectory(*search.environmentDirectory))
        return ResourceBundle(*search.environmentDirectory);
    if (search.executablePath && search.executablePath->has_parent_path()) {
        const fs::path prefix = search.executablePath->parent_path() / "..";
        for (const fs::path& beside : {prefix / "share" / "plakio" / "resources", prefix / "resources"})
            if (isDirectory(beside)) return ResourceBundle(beside.lexically_normal());
    }
    if (search.buildTreeDirectory && isDirectory(*search.buildTreeDirectory))
        return ResourceBundle(*search.buildTreeDirectory);
    return std::nullopt;
}

ResourceSearch ResourceBundle::searchFor(std::optional<fs::path> environmentDirectory,
                                        std::optional<fs::path> executable,
                                        std::optional<fs::path> buildTreeDirectory) {
    // The build tree starts unset and is filled in only when the containment test below passes.
    ResourceSearch search{std::move(environmentDirectory), std::move(executable), {}};
    if (buildTreeDirectory && search.executablePath) {
        // Inside the build tree: the resources folder's parent is an ancestor of the program.
        const fs::path tree = buildTreeDirectory->lexically_normal().parent_path();
        const fs::path program = search.executablePath->lexically_normal();
        // The program lies inside the tree when every component of `tree` is a prefix of
        // `program`. Build resources "/b/resources" give tree "/b", which matches "/b/bin/tests"
        // but not "/usr/bin/plakio". An empty tree would match every program, so it is refused.
        const auto treeEnd = std::mismatch(tree.begin(), tree.end(), program.begin(), program.end()).first;
        if (treeEnd == tree.end() && !tree.empty()) search.buildTreeDirectory = std::move(buildTreeDirectory);
    }
    return search;
}

std::optional<ResourceBundle> ResourceBundle::forRunningProgram() {
    std::optional<fs::path> environment;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PLAKIO_RESOURCES_DIR"); env && *env) environment = fs::path(env);
    std::optional<fs::path> buildTree;
#ifdef PLAKIO_BUILD_RESOURCES_DIR
    buildTree = fs::path(PLAKIO_BUILD_RESOURCES_DIR);
#endif
    return locate(searchFor(std::move(environment), currentExecutablePath(), std::move(buildTree)));
}

std::optional<fs::path> currentExecutablePath() {
    std::error_code ec;
    // Only systems with /proc/self/exe answer; elsewhere the read fails and the result is nothing.
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty()) return std::nullopt;
    return path;
}

} // namespace plakio
