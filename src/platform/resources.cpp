#include "platform/resources.h"

#include "platform/files.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace plakio {

namespace fs = std::filesystem;

namespace {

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
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    // The type is checked on its own too: "png/.." must not pass as part of a harmless-looking name.
    if (!type.empty() && !isSafePathComponent(type)) return std::nullopt;
    std::string name(baseName);
    if (!type.empty()) name.append(".").append(type);
    return pathForResource(name);
}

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

std::optional<ResourceBundle> ResourceBundle::locate(const ResourceSearch& search) {
    if (search.environmentDirectory && isDirectory(*search.environmentDirectory))
        return ResourceBundle(*search.environmentDirectory);
    if (search.executablePath && search.executablePath->has_parent_path()) {
        const fs::path beside = search.executablePath->parent_path() / ".." / "resources";
        if (isDirectory(beside)) return ResourceBundle(beside.lexically_normal());
    }
    if (search.buildTreeDirectory && isDirectory(*search.buildTreeDirectory))
        return ResourceBundle(*search.buildTreeDirectory);
    return std::nullopt;
}

std::optional<ResourceBundle> ResourceBundle::forRunningProgram() {
    ResourceSearch search;
    if (const char* env = std::getenv("PLAKIO_RESOURCES_DIR"); env && *env)
        search.environmentDirectory = fs::path(env);
    search.executablePath = currentExecutablePath();
#ifdef PLAKIO_BUILD_RESOURCES_DIR
    search.buildTreeDirectory = fs::path(PLAKIO_BUILD_RESOURCES_DIR);
#endif
    return locate(search);
}

std::optional<fs::path> currentExecutablePath() {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty()) return std::nullopt;
    return path;
}

} // namespace plakio
