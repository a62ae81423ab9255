#pragma once
// A runtime with the user-interface and audio systems, the game's scene list
// and scene files, progress and settings stores in a folder of the test's own,
// and functions that click the named controls of the current screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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
#include "engine/ui/string_table.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/before_scene.h"
#include "game/frontend/button_start_game.h"
#include "game/frontend/register.h"
#include "game/level/input_manager.h"
#include "game/publisher/constant.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/register.h"
#include "game/scene_numbers.h"
#include "host/host_inbox.h"

namespace ef::game::test {

class FrontendTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // Level scenes are left out; these build indices stand for levels (empty scenes).
    static constexpr int kEasy1 = 2, kEasy10 = 11, kEasy11 = 12, kLastLevel = scenes::kLastLevelIndex;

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
        StringTable::setCurrent(&strings);
        prefs = std::make_unique<PrefStore>(folder / "prefs.json");
        settings = std::make_unique<PrefStore>(folder / "settings.json");
        PrefStore::setCurrent(prefs.get());
        PrefStore::setSettings(settings.get());
        Constant::Data::NextSceneIndex = 0;
        InputManager::inGame = false;
        InputManager::lastLevelLeft = false;
        AudioControl::enbaleSound = true;
        configureFramework();

        runtime = std::make_unique<Runtime>();
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        runtime->addSystem(std::make_unique<AudioSystem>(*runtime, std::move(backend)));
        ui = &runtime->addSystem(std::make_unique<UiSystem>(*runtime));
        loader.install(*runtime);
        SceneManager& scenes = runtime->scenes();
        scenes.loadSceneList(EF_CONTENT_DIR);
        std::vector<SceneEntry> list;
        for (const SceneEntry& e : scenes.entries())
            if (e.buildIndex < kEasy1 || e.buildIndex > kLastLevel) list.push_back(e);
        for (int level : {kEasy1, kEasy10, kEasy11}) list.push_back({level, "level" + std::to_string(level), ""});
        scenes.setSceneList(list);
        scenes.setPreparer([this](const SceneEntry& e) -> std::shared_ptr<const ObjectTree> {
            if (e.file.empty()) return std::make_shared<ObjectTree>();
            return loader.loadScene(e.file);
        });
    }

    // Adds levels (empty scenes) at these build indices to the scene list.
    void shipLevels(std::initializer_list<int> indices) {
        std::vector<SceneEntry> list = runtime->scenes().entries();
        for (int level : indices) list.push_back({level, "level" + std::to_string(level), ""});
        runtime->scenes().setSceneList(list);
    }

    ~FrontendTest() override {
        runtime.reset();
        PrefStore::setCurrent(nullptr);
        PrefStore::setSettings(nullptr);
        StringTable::setCurrent(nullptr);
        std::vector<host::HostMessage> left;
        host::HostInbox::global().take(left);
        std::filesystem::remove_all(folder);
    }

    // The settings of the framework object created next, from the settings store.
    void configureFramework() {
        FrameworkSettings s = FrameworkSettings::load(*settings);
        s.chooseReceiver(ReceiverKind::Desktop);
        GameEntry::Configure(s, nullptr);
    }
    // A start as a player makes it: the start-up hook, then the first scene.
    void startAsPlayer(int firstIndex = 0) {
        installStartupHook(*runtime);
        runtime->scenes().startFirstScene(firstIndex);
    }
    // Error lines written so far.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const log::Line& l : logs.lines())
            if (l.level == log::Level::Error) out.push_back(l.message);
        return out;
    }

    void frame(double seconds = kFrame) { runtime->frame(seconds); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    std::string scene() const { return runtime->scenes().activeSceneName(); }
    int sceneIndex() const { return runtime->scenes().activeSceneIndex(); }
    // Runs frames until `name` is the active scene; false after `limit` frames.
    // Past `limit`, frames go on for a few seconds of real time while a
    // background load may still be reading its file.
    bool runUntil(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit && scene() != name; ++i) frame();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scene() != name && !runtime->scenes().switchPending() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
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
    StringTable strings = StringTable::load(std::string(EF_CONTENT_DIR) + "/" + StringTable::kFileName);  // in Chinese
    SceneLoader loader{EF_CONTENT_DIR};
    log::Capture logs;
    std::unique_ptr<Runtime> runtime;
    NullAudioBackend* audio = nullptr;
    UiSystem* ui = nullptr;
    int nextPointer = 1000;
};

}  // namespace ef::game::test
