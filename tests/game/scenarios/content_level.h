#pragma once
// A shipped level from content/ in a headless runtime set up as the game's
// developer start (--headless --scene N): the framework object without its
// start-up check (native receiver, so host reward messages reach the level),
// then the scene. Input scripts play as the game's --replay plays them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/emberfrost/game_systems.h"
#include "app/emberfrost/level_script_conditions.h"
#include "app/emberfrost/script_player.h"
#include "app/emberfrost/ui_script_driver.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_system.h"
#include "game/all_components.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/tags.h"
#include "game/level/input_manager.h"
#include "game/publisher/game_entry.h"

namespace ef::game::test {

class ContentLevelTest : public ::testing::Test {
protected:
    ContentLevelTest() : loader(EF_CONTENT_DIR) {
        ContentPaths::setRoot(EF_CONTENT_DIR);
        PrefStore::setCurrent(&prefs);
        StringTable::setCurrent(&strings);
        registerAllComponents();
        ui = app::addGameSystems(runtime, nullptr, std::nullopt).ui;
        loader.install(runtime);
        runtime.scenes().loadSceneList(EF_CONTENT_DIR);
        FrameworkSettings settings;
        settings.chooseReceiver(ReceiverKind::Native);
        GameEntry::Configure(settings, nullptr);
        GameEntry::CreateWithoutStartupCheck(runtime);
    }
    ~ContentLevelTest() override {
        PrefStore::setCurrent(nullptr);
        StringTable::setCurrent(nullptr);
    }

    // Loads `scene` with `script` (input script text) playing from its first frame.
    void start(const std::string& scene, const std::string& script = {}) {
        driver = std::make_unique<app::UiScriptDriver>(*ui);
        player = std::make_unique<app::ScriptPlayer>(runtime, parseInputScript(script, "script"), *driver, conditions);
        ASSERT_TRUE(runtime.scenes().loadScene(scene));
        fire = characterOf<FireController>(tags::kFire);
        ice = characterOf<IceController>(tags::kIce);
        ASSERT_TRUE(fire && ice);
    }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n && !runtime.quitRequested(); ++i) {
            if (player) player->beforeFrame(seconds);
            runtime.frame(seconds);
        }
    }
    template <class C>
    C* characterOf(const char* tag) {
        Object* o = runtime.findWithTag(tag);
        return o ? o->getComponent<C>() : nullptr;
    }
    static Vec3 positionOf(const Component& c) { return c.object().transform().position(); }

    PrefStore prefs;
    StringTable strings = StringTable::load(std::string(EF_CONTENT_DIR) + "/" + StringTable::kFileName);  // in Chinese
    Runtime runtime;
    SceneLoader loader;
    UiSystem* ui = nullptr;
    std::unique_ptr<app::UiScriptDriver> driver;
    app::LevelScriptConditions conditions{runtime};
    std::unique_ptr<app::ScriptPlayer> player;
    FireController* fire = nullptr;
    IceController* ice = nullptr;
    log::Capture logs;
};

}  // namespace ef::game::test
