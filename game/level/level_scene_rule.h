#pragma once
// The content rule of level scenes (scenes that hold a level controller,
// InputManager): exactly one key counter (KCblueText), one exit door (OpenDoor),
// one fire and one ice character, at least one counted diamond (an active
// KimCuong), and camera bounds whose view reaches every diamond and the door.
// Each fault is one line naming the scene and, where there is one, the object.
#include <string>
#include <vector>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"

namespace ef::game {

void checkLevelScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors);

}  // namespace ef::game
