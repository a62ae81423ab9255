#pragma once
// The content rule of the mechanisms: what the loader lets through but a
// mechanism needs, checked on every scene of the scene list.
//   - a lever (gatCan) without a Rope sets both tia and tia2;
//   - a timed switch (controllerRope2 with deNut) sets timeSlider;
//   - every spawn point a bubble spawner (InitBongBong) uses lies inside pos
//     and is set: points 0..index in continuous mode, 0..index2-1 in random mode.
// Each fault is one line naming the scene and the object.
#include <string>
#include <vector>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"

namespace ef::game {

void checkMechanismScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors);

}  // namespace ef::game
