#pragma once
// The start-up hook: whatever scene a start would open first, the game starts
// in the entry scene, which holds the publisher framework.
//
//     ef::game::installStartupHook(runtime);   // before SceneManager::startFirstScene
namespace ef {
class Runtime;
}

namespace ef::game {

class BeforeScene {
public:
    // Loads "GameEntry" in place of the active scene unless that is it.
    static void Initialize();
};

// Makes BeforeScene::Initialize the runtime's start-up hook.
void installStartupHook(Runtime& runtime);

}  // namespace ef::game
