#pragma once
// Checks a content folder the way the game reads it: every scene of the scene
// list and every template under templates/ through the strict loader, the
// rules added with addSceneRule (content_rules.h) on every scene, the text keys
// of every scene and template against the string table (strings.json, when the
// folder has one), and the Tiled project against the one the class registry
// generates.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"

namespace ef {

class ClassRegistry;

struct ContentReport {
    std::vector<std::string> errors;  // one line each
    int scenes = 0;                   // files checked
    int templates = 0;
    bool ok() const { return errors.empty(); }
};

ContentReport checkContent(const std::filesystem::path& contentDir, const std::vector<SceneEntry>& scenes,
                           const ClassRegistry& registry);

}  // namespace ef
