#pragma once
// Where the game's content folder is. A folder holds the content when it has
// a scenes.json. Places, in order:
//   1. the folder given on the command line (then the only place looked),
//   2. the installed folder, relative to the executable's ("../share/emberfrost"),
//   3. the source tree's content folder (developer builds only).
#include <filesystem>

namespace ef {

struct ContentSearch {
    std::filesystem::path given;              // --content; empty: not given
    std::filesystem::path executableDir;      // empty: unknown
    std::filesystem::path installedRelative;  // from executableDir
    std::filesystem::path sourceTree;         // empty: not a developer build
};

// The first place that holds the content; throws ContentError naming every
// place looked when none does.
std::filesystem::path findContent(const ContentSearch& search);

// The folder of the running executable; empty when the system does not tell.
std::filesystem::path executableDir();

}  // namespace ef
