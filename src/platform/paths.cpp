/*
 * Works out where documents, settings and pictures live: under an explicit directory, under
 * PLAKIO_DATA_DIR, or at the XDG locations derived from HOME.
 */
#include "platform/paths.h"

#include <cstdlib>

namespace plakio {

namespace fs = std::filesystem;

DataLocations DataLocations::under(const fs::path& dir) {
    // Resolved against the current directory at the time of the call.
    const fs::path root = fs::absolute(dir);
    return {root / "Documents", root / "Settings" / "settings.json", root / "Pictures"};
}

DataLocations DataLocations::resolve(const std::optional<fs::path>& option) {
    if (option && !option->empty()) return under(*option);
    if (const char* env = std::getenv("PLAKIO_DATA_DIR"); env && *env) return under(env);
    // Unset, empty or relative values are ignored, so XDG_DATA_HOME=data falls back to
    // HOME/.local/share.
    auto envPath = [](const char* name) -> std::optional<fs::path> {
        const char* v = std::getenv(name);
        if (v && *v && fs::path(v).is_absolute()) return fs::path(v);
        return std::nullopt;
    };
    // Without an absolute HOME, everything lands under the temporary directory.
    const fs::path home = envPath("HOME").value_or(fs::temp_directory_path());
    const fs::path data = envPath("XDG_DATA_HOME").value_or(home / ".local" / "share");
    const fs::path config = envPath("XDG_CONFIG_HOME").value_or(home / ".config");
    return {data / "Plakio", config / "Plakio" / "settings.json", home / "Pictures" / "Plakio"};
}

} // namespace plakio
