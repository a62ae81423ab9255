// One frame of a level-sized world in the runtime (hooks, transform sync,
// Box2D step, trigger and collision reports) against the bare Box2D step of
// the same world. The level: 64 static ground pieces, 9 boxes, a lever on a
// hinge, 4 lifts moved by code, 2 characters walking by position, 20 triggers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rect_collider2d.h"

namespace {

using namespace ef;

// The runtime frame, the bare step and the walking speed all use this one value, so both worlds
// advance by equal time.
constexpr float kDt = Time::kFixedStep;

// Position is the centre and size the full width and height; the bare world halves the size for
// its box shape.
struct Piece {
    Vec2 position, size;
};

struct Level {
    std::vector<Piece> ground, boxes, lifts, characters, triggers;
    Piece lever{{20, 4}, {4, 0.2f}};

    Level() {
        // Centres run from x = -30 to 32 and each piece is 2 wide, so neighbours touch and the
        // floor's top lies at y = 0.5.
        for (int i = 0; i < 32; ++i) ground.push_back({{static_cast<float>(i) * 2.0f - 30, 0}, {2, 1}});  // the floor
        // Four rows of eight: i = 10 is column 2, row 1, which puts its centre at (-14, 6).
        for (int i = 0; i < 32; ++i)  // ledges and walls
            ground.push_back({{static_cast<float>(i % 8) * 7.0f - 28, 3.0f + static_cast<float>(i / 8) * 3.0f}, {3, 0.5f}});
        // The box bottoms start at y = 0.6, just above the floor, so they drop and settle during
        // the warm-up.
        for (int i = 0; i < 9; ++i) boxes.push_back({{static_cast<float>(i) * 5.0f - 24, 1.0f}, {0.8f, 0.8f}});
        for (int i = 0; i < 4; ++i) lifts.push_back({{static_cast<float>(i) * 12.0f - 20, 2.0f}, {2.5f, 0.3f}});
        characters = {{{-10, 1.0f}, {0.5f, 0.9f}}, {{10, 1.0f}, {0.5f, 0.9f}}};
        // Placed at walking height, 3 apart, so that the characters pass through them.
        for (int i = 0; i < 20; ++i) triggers.push_back({{static_cast<float>(i) * 3.0f - 29, 1.2f}, {0.6f, 0.6f}});
    }
    // Positions of the moving pieces at step n (the same for both worlds).
    static float liftY(std::size_t i, int n) { return 2.0f + 1.5f * std::sin(static_cast<float>(n) * 0.02f + static_cast<float>(i)); }
    // A displacement for one step, not a position. The integer division turns the direction every
    // 150 steps, and adding i makes the two characters walk opposite ways: at n = 1 character 0
    // goes left and character 1 goes right.
    static float walkDx(std::size_t i, int n) { return (n / 150 + static_cast<int>(i)) % 2 ? 3.0f * kDt : -3.0f * kDt; }
};

// Built on the first call and then shared, so both worlds read the same pieces.
const Level& level() {
    static const Level l;
    return l;
}

// ---- the runtime world ------------------------------------------------------

struct LiftMover : Component {
    static constexpr const char* kClassName = "BenchLiftMover";
    // Shifts the phase of the sine, so the lifts do not move in unison. It is set after the
    // component has been added.
    std::size_t index = 0;
    int step = 0;
    // Only y is replaced, and it is computed from the step number, so errors do not add up. The
    // counter goes up before use, as in BareLevel::step, so both worlds begin at n = 1.
    void onPhysicsStep() override {
        Vec3 p = transform().position();
        transform().setPosition({p.x, Level::liftY(index, ++step), p.z});
    }
};

struct Walker : Component {
    static constexpr const char* kClassName = "BenchWalker";
    std::size_t index = 0;
    int step = 0;
    int reports = 0;
    // Moves relative to the current position, which leaves y to gravity and contacts.
    void onPhysicsStep() override { transform().setPosition(transform().position() + Vec3(Level::walkDx(index, ++step), 0, 0)); }
    // Asking for the contact count makes the report's contact data part of the measured work.
    void onCollisionBegin(const Collision2D& c) override { reports += static_cast<int>(c.contactCount()); }
    void onCollisionContinue(const Collision2D& c) override { reports += static_cast<int>(c.contactCount()); }
    void onTriggerEnter(Collider2D&) override { ++reports; }
    void onTriggerStay(Collider2D&) override { ++reports; }
};

class RuntimeLevel {
public:
    RuntimeLevel() {
        runtime_.addSystem(std::make_unique<PhysicsWorld>(runtime_));
        const Level& l = level();
        // A null type means no Body2D: ground and triggers are colliders alone.
        for (const Piece& p : l.ground) piece("ground", p, nullptr);
        for (const Piece& p : l.boxes) piece("box", p, &kDynamic);
        piece("lever", l.lever, &kDynamic)->addComponent<Hinge2D>();
        // Index i must match the place in l.lifts, because the bare world numbers its lifts in the
        // same order.
        for (std::size_t i = 0; i < l.lifts.size(); ++i) piece("lift", l.lifts[i], &kKinematic)->addComponent<LiftMover>()->index = i;
        for (std::size_t i = 0; i < l.characters.size(); ++i) {
            Object* o = piece("character", l.characters[i], &kDynamic);
            o->getComponent<Body2D>()->setFixedRotation(true);
            o->addComponent<Walker>()->index = i;
        }
        for (const Piece& p : l.triggers) piece("trigger", p, nullptr)->getComponent<RectCollider2D>()->setTrigger(true);
    }
    void frame() { runtime_.frame(kDt); }

private:
    // Static members, so that piece() can take their addresses and use null for "no body".
    static constexpr BodyType kDynamic = BodyType::Dynamic;
    static constexpr BodyType kKinematic = BodyType::Kinematic;

    // The object stays owned by the runtime; the returned pointer is for adding further
    // components.
    Object* piece(const char* name, const Piece& p, const BodyType* type) {
        Object& o = runtime_.createObject(name);
        o.transform().setPosition(p.position);
        if (type) o.addComponent<Body2D>()->setBodyType(*type);
        o.addComponent<RectCollider2D>()->setSize(p.size);
        return &o;
    }
    Runtime runtime_;
};

// ---- the bare Box2D world ---------------------------------------------------

class BareLevel {
public:
    BareLevel() : world_(b2Vec2(0, -9.81f)) {
        // Sleeping bodies would drop out of the solver and make later steps cheaper than earlier
        // ones.
        world_.SetAllowSleeping(false);
        const Level& l = level();
        for (const Piece& p : l.ground) body(p, b2_staticBody, false);
        for (const Piece& p : l.boxes) body(p, b2_dynamicBody, false);
        b2Body* lever = body(l.lever, b2_dynamicBody, false);
        // A default definition gives a static body at the origin. It has no fixture and serves
        // only as the fixed end of the hinge.
        b2BodyDef groundDef;
        b2Body* anchor = world_.CreateBody(&groundDef);
        b2RevoluteJointDef hinge;
        // The hinge point is the lever's own position, so the lever turns about its centre.
        hinge.Initialize(anchor, lever, lever->GetPosition());
        world_.CreateJoint(&hinge);
        for (const Piece& p : l.lifts) lifts_.push_back(body(p, b2_kinematicBody, false));
        for (const Piece& p : l.characters) {
            b2Body* c = body(p, b2_dynamicBody, false);
            c->SetFixedRotation(true);
            characters_.push_back(c);
        }
        for (const Piece& p : l.triggers) body(p, b2_staticBody, true);
    }
    // The moves come before the solver step, so Box2D finds contacts at the new positions.
    void step() {
        ++step_;
        for (std::size_t i = 0; i < lifts_.size(); ++i)
            lifts_[i]->SetTransform(b2Vec2(lifts_[i]->GetPosition().x, Level::liftY(i, step_)), 0);
        for (std::size_t i = 0; i < characters_.size(); ++i) {
            b2Vec2 p = characters_[i]->GetPosition();
            // Adds to x and keeps the y that the last step produced, the same rule as Walker.
            characters_[i]->SetTransform(b2Vec2(p.x + Level::walkDx(i, step_), p.y), 0);
        }
        // 8 velocity and 3 position iterations.
        world_.Step(kDt, 8, 3);
    }

private:
    b2Body* body(const Piece& p, b2BodyType type, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(p.position.x, p.position.y);
        b2Body* b = world_.CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half extents: a 2 by 1 floor piece becomes 1 and 0.5.
        shape.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = sensor ? 0.0f : 1.0f;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        // CreateFixture copies the shape, so the local one may go out of scope here.
        b->CreateFixture(&fd);
        return b;
    }
    b2World world_;
    // Pointers into world_, which owns the bodies; the order of each list supplies the index for
    // liftY and walkDx.
    std::vector<b2Body*> lifts_, characters_;
    int step_ = 0;
};

// Steps run before timing, so that the boxes have landed and contacts exist when measurement
// begins.
constexpr int kWarmUp = 120;

void BM_RuntimeFrame(benchmark::State& state) {
    RuntimeLevel l;
    for (int i = 0; i < kWarmUp; ++i) l.frame();
    for (auto _ : state) l.frame();
}
BENCHMARK(BM_RuntimeFrame);

void BM_BareBox2DStep(benchmark::State& state) {
    BareLevel l;
    for (int i = 0; i < kWarmUp; ++i) l.step();
    for (auto _ : state) l.step();
}
BENCHMARK(BM_BareBox2DStep);

// Both in one run, interleaved, so the ratio sees the same machine state.
void BM_FrameToBareStepRatio(benchmark::State& state) {
    RuntimeLevel ours;
    BareLevel bare;
    for (int i = 0; i < kWarmUp; ++i) {
        ours.frame();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    // One reading, t1, ends the frame's span and starts the bare step's, so no time falls between
    // them.
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.frame();
        auto t1 = Clock::now();
        bare.step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
    }
    // Total over total, not a mean of ratios: 30 ms against 20 ms gives 1.5.
    state.counters["ratio"] = static_cast<double>(oursTime.count()) / static_cast<double>(bareTime.count());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / static_cast<double>(state.iterations());
    state.counters["bare_step_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameToBareStepRatio);

}  // namespace

BENCHMARK_MAIN();
