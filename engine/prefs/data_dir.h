#pragma once
// The folder of the player's data (progress, settings, log).
#include <filesystem>

namespace ef {

// $XDG_DATA_HOME/emberfrost, else ~/.local/share/emberfrost. Throws
// std::runtime_error when neither XDG_DATA_HOME (absolute) nor HOME is set.
std::filesystem::path defaultDataDir();

}  // namespace ef
