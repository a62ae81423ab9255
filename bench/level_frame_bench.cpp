// Every shipped level headless: one full runtime frame while the level's winning
// input script plays (input, hooks, physics with reports, animation, audio, UI)
// against the bare Box2D step of the same world; the level's tree build against
// a bare JSON parse of its file; whole replays as simulated frames per second;
// and the game's cold start to its first frame, headless and in a window.
// A replay that no longer wins fails its benchmark: a ratio of a lost level
// measures nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "app/emberfrost/game_systems.h"
#include "app/emberfrost/level_script_conditions.h"
#include "app/emberfrost/script_player.h"
#include "app/emberfrost/ui_script_driver.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_script.h"
#include "engine/physics/body2d.h"
#include "engine/physics/disc_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/poly_collider2d.h"
#include "engine/physics/rect_collider2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/all_components.h"
#include "game/level/input_manager.h"
#include "game/level/level_probe.h"
#include "game/publisher/game_entry.h"

namespace {

using namespace ef;

constexpr double kFrame = 1.0 / 60.0;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LevelScene {
    std::string name;
    std::string file;  // content path of the map
};

// The level scenes of the scene list that ship with a solution.
std::vector<LevelScene> shippedLevels() {
    const auto list = nlohmann::json::parse(readText(std::string(EF_CONTENT_DIR) + "/scenes.json"));
    std::vector<LevelScene> levels;
    for (const auto& s : list.at("scenes")) {
        const std::string name = s.at("name");
        if (std::filesystem::exists(std::string(EF_CONTENT_DIR) + "/solutions/" + name + ".replay"))
            levels.push_back({name, s.at("file")});
    }
    return levels;
}

// The game's headless set-up with a level loaded and its solution playing.
class Level {
public:
    explicit Level(std::string scene) : scene_(std::move(scene)), loader_(EF_CONTENT_DIR) {
        log::configure(log::Level::Error, "");
        ContentPaths::setRoot(EF_CONTENT_DIR);
        PrefStore::setCurrent(&prefs_);
        game::registerAllComponents();
        app::GameSystems systems = app::addGameSystems(runtime_, nullptr, std::nullopt);
        ui_ = systems.ui;
        systems.render->setDrawing(false);  // headless: no drawing
        loader_.install(runtime_);
        runtime_.scenes().loadSceneList(EF_CONTENT_DIR);
        game::GameEntry::Configure(game::FrameworkSettings{}, nullptr);
        game::GameEntry::CreateWithoutStartupCheck(runtime_);
        driver_ = std::make_unique<app::UiScriptDriver>(*ui_);
        solution_ = readText(std::string(EF_CONTENT_DIR) + "/solutions/" + scene_ + ".replay");
        restart();
    }
    ~Level() { PrefStore::setCurrent(nullptr); }

    // Loads the level again with the script from its start, as a fresh process
    // would: the class-wide input flag is never reset by a scene load.
    void restart() {
        game::InputManager::fire = false;
        player_ = std::make_unique<app::ScriptPlayer>(runtime_, parseInputScript(solution_, scene_ + ".replay"), *driver_,
                                                      conditions_);
        runtime_.scenes().loadScene(scene_);
        frames_ = 0;
    }
    // The script has played out (its last line asks to quit).
    bool done() const { return player_->finished(); }
    // Empty when the level was won without a death, else what went wrong.
    std::string verdict() {
        const game::LevelState s = game::probeLevel(runtime_);
        if (player_->failed()) return scene_ + ": the solution's script failed";
        if (!s.won || s.deaths > 0) return scene_ + ": the solution no longer wins: " + game::formatLevelState(s);
        return {};
    }
    void frame() {
        player_->beforeFrame(kFrame);
        runtime_.frame(kFrame);
        ++frames_;
    }
    // Plays the level from its start to the script's end; the frames simulated.
    long replay() {
        restart();
        while (!done()) frame();
        return frames_;
    }
    // The bodies and colliders of the loaded level, for the bare world.
    template <class Fn>
    void forEachCollider(Fn&& fn) const {
        std::vector<Collider2D*> colliders;
        for (Object* root : runtime_.roots()) root->getComponentsInChildren(colliders);
        for (Collider2D* c : colliders) fn(*c);
    }

private:
    std::string scene_;
    PrefStore prefs_;
    Runtime runtime_;
    SceneLoader loader_;
    UiSystem* ui_ = nullptr;
    std::unique_ptr<app::UiScriptDriver> driver_;
    app::LevelScriptConditions conditions_{runtime_};
    std::unique_ptr<app::ScriptPlayer> player_;
    std::string solution_;
    long frames_ = 0;
};

// The same world in Box2D alone: one body per collider, at the collider's place,
// with its shape and type; the characters are moved by position every step, as
// the game moves them.
class BareWorld {
public:
    explicit BareWorld(const Level& level) : world_(b2Vec2(0, -9.81f)) {
        world_.SetAllowSleeping(false);
        level.forEachCollider([this](const Collider2D& c) { add(c); });
    }
    void step() {
        ++step_;
        const float dx = (step_ / 200) % 2 ? -2.5f * Time::kFixedStep : 2.5f * Time::kFixedStep;
        for (b2Body* b : movers_) b->SetTransform(b->GetPosition() + b2Vec2(dx, 0), 0);
        world_.Step(Time::kFixedStep, 8, 3);
    }

private:
    void add(const Collider2D& c) {
        const Body2D* body = c.object().getComponent<Body2D>();
        b2BodyDef def;
        def.type = !body ? b2_staticBody : body->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
        const Vec3 p = c.transform().position();
        def.position.Set(p.x + c.offset().x, p.y + c.offset().y);
        def.fixedRotation = body && body->fixedRotation();
        b2Body* b = world_.CreateBody(&def);
        b2FixtureDef fd;
        fd.density = 1;
        fd.friction = c.friction();
        fd.isSensor = c.isTrigger();
        b2PolygonShape box;
        b2CircleShape disc;
        if (const auto* d = dynamic_cast<const DiscCollider2D*>(&c)) {
            disc.m_radius = d->radius();
            fd.shape = &disc;
            if (body) movers_.push_back(b);
        } else {
            const Vec2 size = rectSize(c);
            box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
            fd.shape = &box;
        }
        b->CreateFixture(&fd);
    }
    static Vec2 rectSize(const Collider2D& c) {
        if (const auto* r = dynamic_cast<const RectCollider2D*>(&c)) return r->size();
        return c.object().designShape().size;
    }
    b2World world_;
    std::vector<b2Body*> movers_;  // the characters
    int step_ = 0;
};

constexpr int kWarmUp = 120;

// Plays the level on; at the script's end checks the win and starts again.
// False (the benchmark skipped with the reason) when the level was lost.
bool advance(Level& level, benchmark::State& state) {
    if (level.done()) {
        if (std::string why = level.verdict(); !why.empty()) {
            state.SkipWithError(why.c_str());
            return false;
        }
        level.restart();
    }
    level.frame();
    return true;
}

// One runtime frame of the level while its solution plays; restarts are untimed.
void levelFrame(benchmark::State& state, const std::string& scene) {
    Level level(scene);
    for (int i = 0; i < kWarmUp; ++i) level.frame();
    for (auto _ : state) {
        if (level.done()) {
            state.PauseTiming();
            const bool won = advance(level, state);
            state.ResumeTiming();
            if (!won) break;
            continue;
        }
        level.frame();
    }
}

void bareStep(benchmark::State& state, const std::string& scene) {
    Level level(scene);
    BareWorld bare(level);
    for (int i = 0; i < kWarmUp; ++i) bare.step();
    for (auto _ : state) bare.step();
}

// Both interleaved in one run, so the ratio sees the same machine state.
void frameToBareStep(benchmark::State& state, const std::string& scene) {
    Level level(scene);
    BareWorld bare(level);
    for (int i = 0; i < kWarmUp; ++i) {
        level.frame();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration frameTime{}, stepTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!advance(level, state)) break;
        const auto t1 = Clock::now();
        bare.step();
        const auto t2 = Clock::now();
        frameTime += t1 - t0;
        stepTime += t2 - t1;
    }
    if (stepTime.count() > 0)
        state.counters["ratio"] = static_cast<double>(frameTime.count()) / static_cast<double>(stepTime.count());
}

// Whole replays from the level's start: simulated frames per second of real time.
void simulatedFramesPerSecond(benchmark::State& state, const std::string& scene) {
    Level level(scene);
    long frames = 0;
    for (auto _ : state) {
        frames += level.replay();
        if (std::string why = level.verdict(); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// The level's object tree built from its file (templates cached, as in the
// game) against a bare JSON parse of the same text, interleaved.
void treeBuildToBareParse(benchmark::State& state, const LevelScene& scene) {
    log::configure(log::Level::Error, "");
    game::registerAllComponents();
    SceneLoader loader(EF_CONTENT_DIR);
    const std::string text = readText(std::string(EF_CONTENT_DIR) + "/" + scene.file);
    loader.loadSceneText(scene.file, text);  // warms the template cache
    using Clock = std::chrono::steady_clock;
    Clock::duration buildTime{}, parseTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(loader.loadSceneText(scene.file, text));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        const auto t2 = Clock::now();
        buildTime += t1 - t0;
        parseTime += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(buildTime.count()) / static_cast<double>(parseTime.count());
}

// The game started as a player starts it, to the end of its first frame of
// easy level 1: headless, and in a window (SDL's offscreen video driver).
void coldStart(benchmark::State& state, bool window) {
    const std::string data = std::filesystem::temp_directory_path() / "ef-bench-cold-start";
    std::vector<std::string> args{EF_GAME_EXECUTABLE, "--frames", "1", "--scene", "easy-01", "--data-dir", data,
                                  "--log-level", "error"};
    if (!window) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
    }
    std::filesystem::remove_all(data);
}

}  // namespace

int main(int argc, char** argv) {
    for (const LevelScene& level : shippedLevels()) {
        benchmark::RegisterBenchmark(("Frame/" + level.name).c_str(), levelFrame, level.name);
        benchmark::RegisterBenchmark(("BareBox2DStep/" + level.name).c_str(), bareStep, level.name);
        benchmark::RegisterBenchmark(("FrameToBareStepRatio/" + level.name).c_str(), frameToBareStep, level.name);
        benchmark::RegisterBenchmark(("SimulatedFramesPerSecond/" + level.name).c_str(), simulatedFramesPerSecond, level.name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TreeBuildToBareParseRatio/" + level.name).c_str(), treeBuildToBareParse, level);
    }
    benchmark::RegisterBenchmark("ColdStart/headless", coldStart, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStart/window", coldStart, true)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
