/*
 * Sends start-up to the entry scene through a hook on the scene manager.
 */
#include "game/frontend/before_scene.h"

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/scene_numbers.h"

namespace ef::game {

void BeforeScene::Initialize() {
    SceneManager& scenes = Runtime::current().scenes();
    // The name check keeps an entry scene that is already active from being loaded again.
    if (scenes.activeSceneName() != scenes::kEntryScene) scenes.loadScene(scenes::kEntryScene);
}

void installStartupHook(Runtime& runtime) { runtime.scenes().setStartupHook([] { BeforeScene::Initialize(); }); }

}  // namespace ef::game
