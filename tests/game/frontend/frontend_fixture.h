#pragma once
// A runtime with the user-interface and audio systems, the game's scene list
// and scene files, progress and settings stores in a folder of the test's own,
// and helpers that click the named controls of the current screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/button_start_game.h"
#include "game/frontend/register.h"
#include "game/level/input_manager.h"
#include "game/publisher/constant.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/register.h"
#include "host/host_inbox.h"

namespace ef::game::test {

class FrontendTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // Build indices that stand for level scenes (empty scenes of the test's own).
    static constexpr int kEasy1 = 2, kEasy10 = 11, kEasy11 = 12;

    FrontendTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("ef-frontend-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        registerUiComponents();
        registerAudioComponents();
        registerPublisherComponents();
        registerFrontendComponents();
        ContentPaths::setRoot(EF_CONTENT_DIR);
        prefs = std::make_unique<PrefStore>(folder / "prefs.json");
        settings = std::make_unique<PrefStore>(folder / "settings.json");
        PrefStore::setCurrent(prefs.get());
        PrefStore::setSettings(settings.get());
        Constant::Data::NextSceneIndex = 0;
        InputManager::inGame = false;
        AudioControl::enbaleSound = true;
        configureFramework(false);

        runtime = std::make_unique<Runtime>();
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        runtime->addSystem(std::make_unique<AudioSystem>(*runtime, std::move(backend)));
        ui = &runtime->addSystem(std::make_unique<UiSystem>(*runtime));
        loader.install(*runtime);
        SceneManager& scenes = runtime->scenes();
        scenes.loadSceneList(EF_CONTENT_DIR);
        auto list = scenes.entries();
        for (int level : {kEasy1, kEasy10, kEasy11}) list.push_back({level, "level" + std::to_string(level), ""});
        scenes.setSceneList(list);
        scenes.setPreparer([this](const SceneEntry& e) -> std::shared_ptr<const ObjectTree> {
            if (e.file.empty()) return std::make_shared<ObjectTree>();
            return loader.loadScene(e.file);
        });
    }

    ~FrontendTest() override {
        runtime.reset();
        PrefStore::setCurrent(nullptr);
        PrefStore::setSettings(nullptr);
        std::vector<host::HostMessage> left;
        host::HostInbox::global().take(left);
        std::filesystem::remove_all(folder);
    }

    // The framework object created next; `agreed`: the privacy agreement was given earlier.
    void configureFramework(bool agreed) {
        FrameworkSettings s = FrameworkSettings::load(*settings);
        s.receiver = ReceiverKind::Desktop;
        s.privacyAgreed = agreed;
        GameEntry::Configure(s, nullptr);
    }

    void frame(double seconds = kFrame) { runtime->frame(seconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    std::string scene() const { return runtime->scenes().activeSceneName(); }
    int sceneIndex() const { return runtime->scenes().activeSceneIndex(); }
    // Runs frames until `name` is the active scene; false after `limit` frames.
    bool runUntil(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit && scene() != name; ++i) frame();
        return scene() == name;
    }

    // Opens the main menu directly and runs its first frame.
    buttonStartGame& startMenu() {
        runtime->scenes().loadScene(1);
        frame();
        return *menu();
    }
    buttonStartGame* menu() const { return runtime->findComponent<buttonStartGame>(); }

    Object* control(const std::string& name) const { return ui->findControl(name); }
    bool shown(const std::string& name) const {
        const Object* o = runtime->find(name);
        return o && o->activeInHierarchy();
    }
    // Clicks the named control of the current screen and runs the frame that takes the click.
    void click(const std::string& name) {
        Object* o = control(name);
        ASSERT_NE(o, nullptr) << "no active control " << name;
        ui->clickObject(*o, nextPointer++);
        frame();
    }
    void key(Key k, bool down) {
        if (down) runtime->input().pressKey(k);
        else runtime->input().releaseKey(k);
    }

    // What the progress file holds (what was saved).
    int savedInt(const std::string& key) const { return PrefStore(folder / "prefs.json").getInt(key, -1); }

    std::filesystem::path folder;
    std::unique_ptr<PrefStore> prefs, settings;
    SceneLoader loader{EF_CONTENT_DIR};
    log::Capture logs;
    std::unique_ptr<Runtime> runtime;
    NullAudioBackend* audio = nullptr;
    UiSystem* ui = nullptr;
    int nextPointer = 1000;
};

}  // namespace ef::game::test
