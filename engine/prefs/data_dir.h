#pragma once
// The folders of the player's data (progress, settings, log) and of the game's cache.
#include <filesystem>

namespace ef {

// $XDG_DATA_HOME/emberfrost, else ~/.local/share/emberfrost. Throws
// std::runtime_error when neither XDG_DATA_HOME (absolute) nor HOME is set.
std::filesystem::path defaultDataDir();

// $XDG_CACHE_HOME/emberfrost, else ~/.cache/emberfrost: what can be made again
// (rendered sounds). Empty when neither is set.
std::filesystem::path defaultCacheDir();

}  // namespace ef
