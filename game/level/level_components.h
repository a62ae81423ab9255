#pragma once
// Registers the component classes of local level play (buttons, characters,
// door, diamonds, key counter, level controller, camera) with the class registry,
// and adds the level scene rule to the content check.

namespace ef::game {

void registerLevelComponents();

}  // namespace ef::game
