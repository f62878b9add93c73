/*
 * Resolves resource names to regular files inside `directory_`. The base-name-and-type form joins
 * the two with a dot, or uses the bare name when the type is empty, and defers to the full-name
 * form. That form rejects names failing `isSafePathComponent` and paths that are not regular
 * files.
 */
#include "content/resource_lookup.h"

#include "platform/files.h"

#include <system_error>

namespace plakio::content {

std::optional<std::filesystem::path> DirectoryResources::pathForResource(const std::string& baseName,
                                                                         const std::string& type) const {
    return pathForResource(type.empty() ? baseName : baseName + "." + type);
}

std::optional<std::filesystem::path> DirectoryResources::pathForResource(const std::string& fullName) const {
    if (!isSafePathComponent(fullName)) return std::nullopt;
    std::filesystem::path path = directory_ / fullName;
    std::error_code ec;
    // The error_code overload turns a filesystem error into nothing instead of an exception.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

} // namespace plakio::content
