/*
 * Chooses the content folder by listing candidate places in order and returning the first that
 * holds the marker file. A folder given explicitly is the sole candidate, so a mistyped one fails
 * instead of falling back to another.
 */
#include "engine/core/content_search.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/content_paths.h"

namespace ef {
namespace {
namespace fs = std::filesystem;

constexpr const char* kMarker = "scenes.json";

bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    // With an error code, a missing or unreadable path counts as false instead of throwing.
    return fs::is_regular_file(dir / kMarker, ec);
}

}  // namespace

fs::path findContent(const ContentSearch& search) {
    std::vector<std::pair<fs::path, const char*>> places;
    if (!search.given.empty()) {
        places.emplace_back(search.given, "--content");
    } else {
        // From /usr/bin, "../share/emberfrost" becomes /usr/share/emberfrost. The path is
        // normalised as text only, without following symbolic links.
        if (!search.executableDir.empty())
            places.emplace_back((search.executableDir / search.installedRelative).lexically_normal(), "installed");
        if (!search.sourceTree.empty()) places.emplace_back(search.sourceTree, "source tree");
    }
    std::string looked;
    for (const auto& [dir, role] : places) {
        if (holdsContent(dir)) return dir;
        looked += (looked.empty() ? "" : ", ") + dir.string() + " (" + role + ")";
    }
    // Reached with an empty list only when no folder was given and neither fallback place is
    // known.
    if (looked.empty()) looked = "nowhere: the executable's folder is unknown";
    throw ContentError(std::string("no game content (") + kMarker + ") found; looked in " + looked +
                       "; use --content DIR");
}

fs::path executableDir() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the empty result makes findContent skip
    // the installed folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace ef
