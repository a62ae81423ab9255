#include "game/level/level_scene_rule.h"

#include <string_view>

#include "engine/core/class_registry.h"
#include "game/level/input_manager.h"
#include "game/mechanisms/kc_blue_text.h"
#include "game/mechanisms/open_door.h"

namespace ef::game {
namespace {
bool holds(const ObjectTree& tree, std::string_view className) {
    for (const ObjectDesc& o : tree.objects)
        for (const ComponentDesc& c : o.components)
            if (c.cls && c.cls->name == className) return true;
    return false;
}
}  // namespace

void checkLevelScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors) {
    if (!holds(tree, InputManager::kClassName)) return;
    const std::string where = "scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): ";
    for (const char* needed : {KCblueText::kClassName, OpenDoor::kClassName})
        if (!holds(tree, needed))
            errors.push_back(where + "a level (it holds an InputManager) needs a " + needed + ", and has none");
}

}  // namespace ef::game
