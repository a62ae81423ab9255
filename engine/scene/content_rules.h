#pragma once
// Rules a game adds to the content check: each runs on every scene of the scene
// list that loaded, and appends one line per fault it finds.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"

namespace ef {

using SceneRule = std::function<void(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors)>;

// Adding the same rule twice runs it twice; register once at start-up.
void addSceneRule(SceneRule rule);
const std::vector<SceneRule>& sceneRules();

}  // namespace ef
