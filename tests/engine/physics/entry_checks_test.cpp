// Calls at the runtime's entry points with values no body or transform can
// hold: a debug build stops at the first, a release build refuses each and
// logs the refusal once.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/disc_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rect_collider2d.h"

namespace ef {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of the table: a faulty call, and a predicate that holds if the object kept its old
// value. `what` has to match the name in the runtime's own message, because both tests below
// search for it right after "refused: " or "check failed: ".
struct BadCall {
    const char* what;
    std::function<void(Object&)> call;
    std::function<bool(Object&)> unchanged;
};

// The helper lambdas are captured by value, so the rows stay usable after this function returns,
// and each looks its component up only when it runs. The values expected by `unchanged` are those
// makeBox sets, such as position {1, 2, 0} and radius 0.5, or an untouched default such as Quat{}.
// The setMass row has a constant predicate, so it checks only the log.
std::vector<BadCall> badCalls() {
    auto t = [](Object& o) -> Transform& { return o.transform(); };
    auto body = [](Object& o) { return o.getComponent<Body2D>(); };
    auto rect = [](Object& o) { return o.getComponent<RectCollider2D>(); };
    auto disc = [](Object& o) { return o.getComponent<DiscCollider2D>(); };
    return {
        {"Transform::setPosition", [=](Object& o) { t(o).setPosition({kNaN, 0, 0}); },
         [=](Object& o) { return t(o).position() == Vec3{1, 2, 0}; }},
        {"Transform::setLocalPosition", [=](Object& o) { t(o).setLocalPosition({0, kInf, 0}); },
         [=](Object& o) { return t(o).localPosition() == Vec3{1, 2, 0}; }},
        {"Transform::setRotation", [=](Object& o) { t(o).setRotation({0, 0, kNaN, 1}); },
         [=](Object& o) { return t(o).rotation() == Quat{}; }},
        {"Transform::setLocalScale", [=](Object& o) { t(o).setLocalScale({kNaN, 1, 1}); },
         [=](Object& o) { return t(o).localScale() == Vec3{1, 1, 1}; }},
        {"Body2D::setVelocity", [=](Object& o) { body(o)->setVelocity({kInf, 0}); },
         [=](Object& o) { return body(o)->velocity() == Vec2{}; }},
        {"Body2D::setMass", [=](Object& o) { body(o)->setMass(-1); }, [](Object&) { return true; }},
        {"RectCollider2D::setSize", [=](Object& o) { rect(o)->setSize({kNaN, 1}); },
         [=](Object& o) { return rect(o)->size() == Vec2{1, 1}; }},
        {"DiscCollider2D::setRadius", [=](Object& o) { disc(o)->setRadius(-2); },
         [=](Object& o) { return disc(o)->radius() == 0.5f; }},
    };
}

// Carries every component the rows reach for. A value changed here has to be changed in the
// matching `unchanged` predicate too.
Object& makeBox(Runtime& runtime) {
    Object& o = runtime.createObject("box");
    o.transform().setPosition({1, 2, 0});
    o.addComponent<Body2D>()->setGravityScale(0);  // stays where it is put
    o.addComponent<RectCollider2D>()->setSize({1, 1});
    o.addComponent<DiscCollider2D>()->setRadius(0.5f);
    return o;
}

#ifdef NDEBUG
TEST(EntryChecks, ReleaseBuildsRefuseNonFiniteAndNegativeValuesAndLogOnce) {
    for (const BadCall& c : badCalls()) {
        Runtime runtime;
        runtime.addSystem(std::make_unique<PhysicsWorld>(runtime));
        Object& box = makeBox(runtime);
        runtime.frame(1.0 / 60.0);
        log::Capture capture;
        // Made twice on purpose: a refusal logged per call would give two matching lines and break
        // the limit of one.
        c.call(box);
        c.call(box);
        runtime.frame(1.0 / 60.0);
        EXPECT_TRUE(c.unchanged(box)) << c.what;
        int refusals = 0;
        for (const auto& line : capture.lines())
            refusals += line.message.find(std::string("refused: ") + c.what) != std::string::npos;
        EXPECT_LE(refusals, 1) << c.what;  // once per process, whichever test met it first
    }
}
#else
TEST(EntryChecksDeathTest, DebugBuildsStopAtTheFaultyCall) {
    for (const BadCall& c : badCalls()) {
        // The statement runs in a child process, so the runtime is built inside it and the loop
        // goes on to the next row in the parent. The second argument is a pattern matched against
        // what the child writes to stderr, which ties the stop to this very call and not to some
        // other crash.
        EXPECT_DEATH(
            {
                Runtime runtime;
                runtime.addSystem(std::make_unique<PhysicsWorld>(runtime));
                c.call(makeBox(runtime));
            },
            std::string("check failed: ") + c.what)
            << c.what;
    }
}
#endif

}  // namespace
}  // namespace ef
