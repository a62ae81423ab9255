#pragma once
// The game process: data folder, log, stores, the runtime with its systems,
// the content, the first scene, and the loop (headless or in a window).
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/emberfrost/options.h"
#include "engine/core/entropy.h"
#include "engine/ui/string_table.h"
#include "game/publisher/language.h"

namespace ef {
class PrefStore;
class Runtime;
class SceneLoader;
class UiSystem;
class RenderSystem;
class SdlDesktop;
class RealTimeLoop;
}  // namespace ef

namespace ef::app {

class LevelScriptConditions;
class ScriptPlayer;
class ScriptRecorder;
class UiScriptDriver;

class GameApp {
public:
    explicit GameApp(Options options, EntropySource entropy = systemEntropy);
    ~GameApp();
    // Returns the process exit code.
    int run();

    // The parts of run() for a host that owns the loop: start (false: exit 1),
    // one frame at a time until frame() is false, then finish (the exit code).
    bool start();
    bool frame();
    int finish();

private:
    bool prepareData();
    bool loadStrings(game::Language language);
    void buildRuntime();
    bool prepareScripts();
    bool startScenes();
    bool openWindow();
    unsigned long long frameLimit() const;
    bool finishedScript() const;
    double fixedFrameSeconds() const;  // headless frames and scripts in a window
    bool writeScreenshot();

    Options options_;
    EntropySource entropy_;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<PrefStore> settings_;
    StringTable strings_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SceneLoader> loader_;
    UiSystem* ui_ = nullptr;
    RenderSystem* render_ = nullptr;
    std::unique_ptr<UiScriptDriver> uiDriver_;
    std::unique_ptr<LevelScriptConditions> conditions_;
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<ScriptRecorder> recorder_;
    std::unique_ptr<SdlDesktop> desktop_;
    std::unique_ptr<RealTimeLoop> loop_;
    std::chrono::steady_clock::time_point nextFrame_;  // --realtime pacing
};

}  // namespace ef::app
