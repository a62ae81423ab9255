// Easy level 1 headless: one full runtime frame while its winning input script
// plays (input, hooks, physics with reports, animation, audio, UI, drawing into
// a null renderer) against the bare Box2D step of the same world, and whole
// replays as simulated frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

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
#include "game/publisher/game_entry.h"

namespace {

using namespace ef;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kScene = "easy-01";

std::string solution() {
    std::ifstream in(std::string(EF_CONTENT_DIR) + "/solutions/easy-01.replay");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's headless set-up with the level loaded and its solution playing.
class Level {
public:
    Level() : loader_(EF_CONTENT_DIR) {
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
        restart();
    }
    ~Level() { PrefStore::setCurrent(nullptr); }

    // Loads the level again with the script from its start.
    void restart() {
        player_ = std::make_unique<app::ScriptPlayer>(runtime_, parseInputScript(solution(), "easy-01.replay"), *driver_, conditions_);
        prefs_.setInt("saveEasyModeScence", 1);
        runtime_.scenes().loadScene(kScene);
        frames_ = 0;
    }
    // The script has played out (its last line asks to quit).
    bool done() const { return player_->finished(); }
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
    PrefStore prefs_;
    Runtime runtime_;
    SceneLoader loader_;
    UiSystem* ui_ = nullptr;
    std::unique_ptr<app::UiScriptDriver> driver_;
    app::LevelScriptConditions conditions_{runtime_};
    std::unique_ptr<app::ScriptPlayer> player_;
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

// One runtime frame of the level while the solution plays; the level starts
// again (untimed) when the script has played out.
void BM_Easy01Frame(benchmark::State& state) {
    Level level;
    for (int i = 0; i < kWarmUp; ++i) level.frame();
    for (auto _ : state) {
        if (level.done()) {
            state.PauseTiming();
            level.restart();
            state.ResumeTiming();
        }
        level.frame();
    }
}
BENCHMARK(BM_Easy01Frame);

void BM_Easy01BareBox2DStep(benchmark::State& state) {
    Level level;
    BareWorld bare(level);
    for (int i = 0; i < kWarmUp; ++i) bare.step();
    for (auto _ : state) bare.step();
}
BENCHMARK(BM_Easy01BareBox2DStep);

// Both interleaved in one run, so the ratio sees the same machine state.
void BM_Easy01FrameToBareStepRatio(benchmark::State& state) {
    Level level;
    BareWorld bare(level);
    for (int i = 0; i < kWarmUp; ++i) {
        level.frame();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration frameTime{}, stepTime{};
    for (auto _ : state) {
        if (level.done()) level.restart();
        const auto t0 = Clock::now();
        level.frame();
        const auto t1 = Clock::now();
        bare.step();
        const auto t2 = Clock::now();
        frameTime += t1 - t0;
        stepTime += t2 - t1;
    }
    state.counters["ratio"] = static_cast<double>(frameTime.count()) / static_cast<double>(stepTime.count());
}
BENCHMARK(BM_Easy01FrameToBareStepRatio);

// Whole replays from the level's start: simulated frames per second of real time.
void BM_Easy01SimulatedFramesPerSecond(benchmark::State& state) {
    Level level;
    long frames = 0;
    for (auto _ : state) frames += level.replay();
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Easy01SimulatedFramesPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
