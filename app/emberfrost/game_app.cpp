/*
 * Builds the game process in stages and drives it to its exit code, either headless with a fixed
 * frame step or in a window through the desktop's loop. Starting runs from data folder, log and
 * stores to the runtime, the scripts, the first scene and at last the window, and each stage
 * relies on members filled by the ones before it. Each frame call then advances the game once and
 * tells whether to go on. Finishing takes the screenshot, reports on a replay and saves the
 * stores. The stores and the string table are also published through static pointers, which the
 * destructor clears.
 */
#include "app/emberfrost/game_app.h"

#include <charconv>
#include <chrono>
#include <system_error>
#include <thread>

#include "app/build_info.h"
#include "app/emberfrost/game_systems.h"
#include "app/emberfrost/level_script_conditions.h"
#include "app/emberfrost/script_player.h"
#include "app/emberfrost/script_recorder.h"
#include "app/emberfrost/start_seed.h"
#include "app/emberfrost/ui_script_driver.h"
#include "app/emberfrost/whole_level_view.h"
#include "app/find_content.h"
#include "engine/audio/audio_system.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_loader.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_desktop.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_system.h"
#include "game/all_components.h"
#include "game/core/notice_board.h"
#include "game/frontend/before_scene.h"
#include "game/publisher/framework_settings.h"
#include "game/publisher/game_entry.h"
#include "host/desktop/platform_desktop.h"

namespace ef::app {
namespace {
// A recording's frames are the sixtieths its script counts.
constexpr double kRecordFrameSeconds = 1.0 / kScriptFramesPerSecond;
#ifdef __EMSCRIPTEN__
constexpr bool kWorkerThreads = false;  // the page runs on one thread
#else
constexpr bool kWorkerThreads = true;
#endif
// A replay without a quit line ends this long after its last event.
constexpr double kSecondsAfterReplay = 5;
}  // namespace

GameApp::GameApp(Options options, EntropySource entropy) : options_(std::move(options)), entropy_(std::move(entropy)) {}

// Users go before what they use: the loop's hook calls the player, and the player removes its
// scene listener from the runtime when destroyed. The static pointers are cleared after the
// runtime has gone but before the members they point to are destroyed.
GameApp::~GameApp() {
    loop_.reset();
    desktop_.reset();
    player_.reset();
    conditions_.reset();
    recorder_.reset();
    runtime_.reset();
    PrefStore::setCurrent(nullptr);
    PrefStore::setSettings(nullptr);
    StringTable::setCurrent(nullptr);
}

// A failed start skips finish(), so nothing is saved and no screenshot is written.
int GameApp::run() {
    if (!start()) return 1;
    while (frame()) {
    }
    return finish();
}

// Scripts are prepared before the scenes so that the random seed is set, and the player is
// listening, when the first scene loads.
bool GameApp::start() {
    if (!prepareData()) return false;
    buildRuntime();
    if (!prepareScripts() || !startScenes()) return false;
    // Pacing starts from here, so the time spent loading does not count as frames to catch up on.
    nextFrame_ = std::chrono::steady_clock::now();
    return options_.headless || openWindow();
}

bool GameApp::frame() {
    if (!options_.headless) return loop_->step();
    // The limit is tested before a frame runs: with --frames 3, frames run at counts 0, 1 and 2,
    // and the call that finds 3 returns false.
    if (runtime_->quitRequested() || runtime_->time().frameCount() >= frameLimit() || finishedScript()) return false;
    const double frameSeconds = fixedFrameSeconds();
    // The script's input goes in first so that the frame right after it sees it.
    if (player_) player_->beforeFrame(frameSeconds);
    runtime_->frame(frameSeconds);
    // Sleeping until a moving deadline keeps the work done in a frame from adding to its length.
    // At 60 frames a second the deadlines are about 16.7 ms apart, so a frame that took 5 ms waits
    // about 11.7 ms, and a late one shortens the waits after it.
    if (options_.realtime)
        std::this_thread::sleep_until(nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(frameSeconds)));
    return true;
}

int GameApp::finish() {
    // The screenshot comes first because a windowed run still needs its desktop and renderer for
    // it.
    int code = writeScreenshot() ? 0 : 1;
    loop_.reset();
    desktop_.reset();
    if (player_) {
        // What the replay led to, for whoever checks it.
        log::info("end of replay: " + conditions_->state(), "script");
        // A failed replay gives exit code 1 even when the screenshot was written.
        if (player_->failed()) code = 1;
    }
    // Some writes (the online name) wait for the quit to be saved.
    prefs_->save();
    settings_->save();
    return code;
}

// Returns false on the first failure, after logging it. The log file is set up only once its
// folder exists, so errors about the folder itself are logged before that.
bool GameApp::prepareData() {
    std::error_code ec;
    try {
        dataDir_ = options_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options_.dataDir);
    } catch (const std::exception& e) {
        log::error(std::string("no data folder: ") + e.what() + " (use --data-dir)", "app");
        return false;
    }
    std::filesystem::create_directories(dataDir_, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        log::error("cannot create the data folder " + dataDir_.string() + ": " + ec.message(), "app");
        return false;
    }
    log::Level level = log::Level::Info;
    log::parseLevel(options_.logLevel, level);
    log::configure(level, (dataDir_ / "emberfrost.log").string());
    log::info(std::string("emberfrost ") + build::kVersion, "app");
    try {
        contentDir_ = findContent(options_.contentDir);
    } catch (const ContentError& e) {
        log::error(e.what(), "app");
        return false;
    }
    log::info("content: " + contentDir_.string(), "app");

    prefs_ = std::make_unique<PrefStore>(dataDir_ / "prefs.json");
    PrefStore::setCurrent(prefs_.get());
    settings_ = std::make_unique<PrefStore>(dataDir_ / game::FrameworkSettings::kFileName);
    PrefStore::setSettings(settings_.get());

    game::FrameworkSettings framework = game::FrameworkSettings::load(*settings_);
    // Command line choices are laid over the loaded settings here, before the language picks the
    // strings and before the settings are moved into the game entry.
    if (options_.simulatedRewards) framework.chooseSimulatedRewards(true);
    if (auto kind = game::parseReceiverKind(options_.receiver)) framework.chooseReceiver(*kind);
    framework.chooseLanguage(game::parseLanguage(options_.language), game::systemLocale());
    if (!loadStrings(framework.language)) return false;
    game::GameEntry::Configure(std::move(framework), std::make_shared<host::PlatformDesktop>());
    return true;
}

bool GameApp::loadStrings(game::Language language) {
    try {
        strings_ = StringTable::load((contentDir_ / StringTable::kFileName).string());
        strings_.setLanguage(game::tableLanguage(language));
    } catch (const std::exception& e) {
        log::error(e.what(), "app");
        return false;
    }
    // Published only after both the load and the language choice have succeeded. The table is a
    // member, so the pointer stays good until the destructor clears it.
    StringTable::setCurrent(&strings_);
    return true;
}

void GameApp::buildRuntime() {
    runtime_ = std::make_unique<Runtime>();
    ContentPaths::setRoot(contentDir_);
    game::registerAllComponents();

    std::unique_ptr<AudioBackend> audio;
    // Headless runs leave this null, and addGameSystems puts a silent backend in its place.
    if (!options_.headless) audio = std::make_unique<SdlAudioDevice>();
    GameSystems systems =
        addGameSystems(*runtime_, std::move(audio), game::OnlineOptions{options_.server, options_.hostLan});
    // An empty path means there is no cache folder, and the audio system is then left without one.
    if (const std::filesystem::path cache = defaultCacheDir(); !cache.empty())
        runtime_->system<AudioSystem>()->setCache(cache / "sounds");
    // These two pointers refer to systems owned by the runtime and must not be used after it is
    // reset.
    ui_ = systems.ui;
    render_ = systems.render;
    // The drawing system starts with drawing on, so headless runs turn it off here until
    // writeScreenshot() needs a picture.
    render_->setDrawing(!options_.headless);

    loader_ = std::make_unique<SceneLoader>(contentDir_);
    loader_->install(*runtime_);
    game::NoticeBoard::create(*runtime_);
}

bool GameApp::prepareScripts() {
    std::optional<InputScript> replay;
    if (!options_.replayFile.empty()) {
        try {
            replay = loadInputScript(options_.replayFile);
        } catch (const std::exception& e) {
            log::error(e.what(), "app");
            return false;
        }
    }
    // The script has to be loaded by now because it takes part in choosing the seed, and it is
    // moved into the player further down.
    const StartSeed seed = chooseStartSeed(options_.seed, replay ? &*replay : nullptr, entropy_);
    runtime_->random().setSeed(seed.value);
    log::info("random seed " + std::to_string(seed.value) + " (" + seed.origin + ")", "app");
    if (replay) {
        try {
            uiDriver_ = std::make_unique<UiScriptDriver>(*ui_);
            conditions_ = std::make_unique<LevelScriptConditions>(*runtime_);
            // The constructor compiles the script's conditions, so one that cannot be compiled
            // stops the start instead of a replay halfway through.
            player_ = std::make_unique<ScriptPlayer>(*runtime_, std::move(*replay), *uiDriver_, *conditions_);
        } catch (const std::exception& e) {
            log::error(e.what(), "app");
            return false;
        }
    }
    if (!options_.recordFile.empty()) {
        recorder_ = std::make_unique<ScriptRecorder>(*runtime_, options_.recordFile, seed.value);
        if (!recorder_->ok()) {
            log::error("cannot write " + options_.recordFile, "app");
            return false;
        }
    }
    return true;
}

bool GameApp::startScenes() {
    SceneManager& scenes = runtime_->scenes();
    scenes.setBackgroundThreads(kWorkerThreads && !options_.headless);
    try {
        scenes.loadSceneList(contentDir_.string());
    } catch (const std::exception& e) {
        log::error(e.what(), "app");
        return false;
    }
    if (options_.scene.empty()) {
        game::installStartupHook(*runtime_);
        scenes.startFirstScene(0);
        return true;
    }
    // A developer start: the framework object as the entry scene makes it,
    // without its start-up check, then the scene itself.
    game::GameEntry::CreateWithoutStartupCheck(*runtime_);
    int index = 0;
    const std::string& s = options_.scene;
    // The text counts as a build index only if the whole of it is a number that fits an int. "3"
    // loads index 3, while "3b" stops at the b and is looked up as a scene name.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    bool numeric = ec == std::errc() && end == s.data() + s.size();
    bool ok = numeric ? scenes.loadScene(index) : scenes.loadScene(s);
    return ok;
}

// An explicit --frames limit takes precedence, so a replay with one runs on to that frame count
// unless something asks to quit.
bool GameApp::finishedScript() const {
    if (!player_ || !player_->finished() || options_.frames >= 0) return false;
    return player_->secondsSinceLastEvent() >= kSecondsAfterReplay;
}

// Recording overrides --frame-rate: at 30, a plain headless run steps 1/30 s, but a recorded one
// keeps the script's own step.
double GameApp::fixedFrameSeconds() const { return recorder_ ? kRecordFrameSeconds : 1.0 / options_.frameRate; }

// Having no screenshot to write counts as success, since finish() turns false into exit code 1.
bool GameApp::writeScreenshot() {
    if (options_.screenshotFile.empty()) return true;
    if (options_.headless) {
        // Headless frames draw nothing; draw the last one once, in software.
        if (options_.wholeLevel && !frameWholeLevel(*runtime_)) log::warning("no camera or nothing drawn to frame", "app");
        render_->setBackend(SdlRenderer::offscreen());
        render_->setDrawing(true);
        render_->draw();
    }
    return render_->saveScreenshot(options_.screenshotFile);
}

unsigned long long GameApp::frameLimit() const {
    // With no limit set this is the largest value of the type, a count no run reaches.
    return options_.frames < 0 ? ~0ull : static_cast<unsigned long long>(options_.frames);
}

bool GameApp::openWindow() {
    try {
        desktop_ = std::make_unique<SdlDesktop>(*runtime_, SdlDesktop::Options{options_.fullscreen, true, "Ember & Frost"});
    } catch (const std::exception& e) {
        log::error(std::string("no window: ") + e.what() + " (use --headless)", "app");
        return false;
    }
    // Pixels must be kept from the start because the picture is read in finish(), after the last
    // frame has been drawn.
    if (!options_.screenshotFile.empty()) render_->keepPixels(true);
    LoopOptions loop;
    loop.maxFrames = options_.frames < 0 ? 0 : static_cast<int>(options_.frames);
    // Scripts play and record on a fixed frame step, as headless, so they
    // drive the same game whatever the display does.
    if (player_ || recorder_) loop.fixedFrameSeconds = fixedFrameSeconds();
    if (player_) {
        // The loop offers a hook after each frame, so the events for the first frame are applied
        // here and each later call prepares the frame that follows. This gives the same order as
        // headless runs.
        player_->beforeFrame(loop.fixedFrameSeconds);
        loop.afterFrame = [this, step = loop.fixedFrameSeconds](int) { player_->beforeFrame(step); };
    }
    loop_ = std::make_unique<RealTimeLoop>(desktop_->loop(std::move(loop)));
    return true;
}

}  // namespace ef::app
