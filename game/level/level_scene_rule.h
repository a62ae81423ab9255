#pragma once
// The content rule of level scenes: a scene that holds a level controller
// (InputManager) must hold a key counter (KCblueText) and an exit door
// (OpenDoor), or its door could never open.
#include <string>
#include <vector>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"

namespace ef::game {

void checkLevelScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors);

}  // namespace ef::game
