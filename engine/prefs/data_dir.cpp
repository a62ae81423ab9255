/*
 * Derives the data and cache folders from environment variables, preferring an absolute XDG path
 * over one below HOME. The paths are only composed, not created.
 */
#include "engine/prefs/data_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace ef {

std::filesystem::path defaultDataDir() {
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "emberfrost";
    // An XDG_DATA_HOME of "data" is skipped, so a HOME of /home/u gives
    // /home/u/.local/share/emberfrost.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "emberfrost";
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set (pass --data-dir)");
}

std::filesystem::path defaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "emberfrost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "emberfrost";
    // Unlike the data folder, a missing cache folder is no error; callers have to check for the
    // empty path.
    return {};
}

}  // namespace ef
