#pragma once
// Registers the component classes of local level play (buttons, characters,
// door, diamonds, key counter, level controller, camera) with the class registry.

namespace ef::game {

void registerLevelComponents();

}  // namespace ef::game
