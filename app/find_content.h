#pragma once
// The content folder of the game and the content tool: `given` (--content),
// else the installed folder beside the executable, else the source tree's.
#include <filesystem>

#include "app/build_info.h"
#include "engine/core/content_paths.h"
#include "engine/core/content_search.h"

namespace ef::app {

inline std::filesystem::path findContent(const std::filesystem::path& given) {
    return ef::findContent({given, executableDir(), build::kInstalledContent, build::kSourceContent});
}

}  // namespace ef::app
