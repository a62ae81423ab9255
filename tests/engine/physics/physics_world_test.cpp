/*
 * Steps small scenes through the 2D physics world and compares the resulting poses, velocities and
 * settings with values worked out by hand. Most tests use the PhysicsTest fixture, where one frame
 * is one step of 0.02 s, so a number of steps converts directly into time. Objects are placed and
 * given their components first, then stepped, then read back through their transform or body. The
 * determinism test instead builds its own runtime twice and feeds it frames of another length.
 * Scene settings are checked by handing parsed JSON straight to the world, without any step.
 */
#include "engine/core/log.h"
#include <cstring>

#include "engine/physics/disc_collider2d.h"
#include "engine/physics/hinge2d.h"
#include "engine/scene/object_tree.h"
#include "physics_test_support.h"

namespace ef::test {
namespace {

// The object must already have a Body2D, which the fixture's floor() does not add.
Body2D& bodyOf(Object& o) { return *o.getComponent<Body2D>(); }

TEST_F(PhysicsTest, CodeThatMovesABodyTeleportsItAndKeepsItsVelocity) {
    // Without gravity the velocity set below stays exactly {1, 2}, so the last check can compare
    // for equality.
    world.setGravity({0, 0});
    Object& puck = box("puck", {0, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    bodyOf(puck).setVelocity({1, 2});
    steps(5);
    puck.transform().setPosition({10, -3, 0.5f});
    steps(1);
    Vec3 p = puck.transform().position();
    // The new position replaces whatever the first five steps did, and one step of 0.02 s is added
    // to it: 10 + 1 * 0.02 = 10.02 and -3 + 2 * 0.02 = -2.96.
    EXPECT_NEAR(p.x, 10.02f, 1e-5f);
    EXPECT_NEAR(p.y, -2.96f, 1e-5f);
    EXPECT_EQ(p.z, 0.5f);  // depth is the object's own
    EXPECT_EQ(bodyOf(puck).velocity(), (Vec2{1, 2}));
}

struct Lift {
    const char* name;
    bool movedByCode;  // else by its kinematic velocity
};

class Riding : public PhysicsTest, public ::testing::WithParamInterface<Lift> {};

// Both cases ask the platform for the same displacement: 50 steps of 0.02 s at {1, 0.5} make {1,
// 0.5}. They differ in what carries the rider, its parent's transform or the contact under its
// feet.
TEST_P(Riding, ACharacterParentedToAKinematicPlatformMovesWithIt) {
    Object& platform = box("platform", {0, 0}, {6, 0.5f}, BodyType::Kinematic);
    Object& rider = box("rider", {0, 0.75f}, {0.5f, 1}, BodyType::Dynamic);
    bodyOf(rider).setFixedRotation(true);
    steps(20);  // settle
    rider.transform().setParent(&platform.transform());
    // Read after settling and parenting, so that neither counts as movement of the rider.
    Vec3 start = rider.transform().position();
    const Vec2 v{1.0f, 0.5f};
    if (!GetParam().movedByCode) bodyOf(platform).setVelocity(v);
    for (int i = 0; i < 50; ++i) {
        // The platform is moved before the step, from its current position, by the distance the
        // velocity case covers in one step.
        if (GetParam().movedByCode) platform.transform().setPosition(platform.transform().position() + Vec3(v * Time::kFixedStep));
        steps(1);
    }
    Vec3 moved = rider.transform().position() - start;
    if (GetParam().movedByCode) {
        // Carried exactly by its parent's moves.
        EXPECT_NEAR(moved.x, 1.0f, 1e-3f);
        EXPECT_NEAR(moved.y, 0.5f, 0.02f);
    } else {
        // The platform's own motion carries it through the contact (friction takes a
        // moment to catch up), and is not added a second time through the parent.
        EXPECT_GT(moved.x, 0.85f);
        // Being carried by the contact and by the parent together would bring this near 2, so the
        // upper bound is what catches double motion.
        EXPECT_LT(moved.x, 1.0f);
        EXPECT_NEAR(moved.y, 0.5f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, Riding, ::testing::Values(Lift{"code", true}, Lift{"velocity", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, AForceActsForOneStepAndAKinematicBodyIgnoresGravity) {
    world.setGravity({0, -10});
    Object& o = box("o", {0, 5}, {1, 1}, BodyType::Dynamic);
    Body2D& b = bodyOf(o);
    b.setMass(2);
    // With gravity scaled to zero, the force is the only thing that can change the velocity.
    b.setGravityScale(0);
    b.addForce({100, 0});
    steps(1);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-5f);  // 100 N / 2 kg over 0.02 s
    // No new force is added. If the first one were kept, these three steps would raise the
    // velocity from 1 to 4.
    steps(3);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-5f);
    EXPECT_EQ(b.mass(), 2.0f);

    // The scene's mass holds from the start, before any step.
    Object& heavy = object("heavy", {5, 5});
    heavy.addComponent<Body2D>()->setMass(4);
    heavy.addComponent<RectCollider2D>()->setSize({1, 2});  // an area of 2: Box2D alone would say 2 kg
    bodyOf(heavy).addImpulse({4, 0});
    // An impulse of 4 on 4 kg gives 1 m/s at once. A mass of 2 kg taken from the area would give
    // 2.
    EXPECT_NEAR(bodyOf(heavy).velocity().x, 1.0f, 1e-6f);

    // Gravity is switched back on first, so that only the kinematic state can account for the body
    // not falling.
    b.setGravityScale(1);
    b.setVelocity({0, 0.1f});
    b.setKinematic(true);
    steps(50);
    // 50 steps of 0.02 s at 0.1 m/s add 0.1 to the starting height of 5.
    EXPECT_NEAR(o.transform().position().y, 5.1f, 1e-3f);  // drifts up, no fall
    b.setKinematic(false);
    EXPECT_EQ(b.mass(), 2.0f);
    steps(10);
    // Ten steps under a gravity of -10 change the velocity by about -2, so -1 leaves a wide margin
    // while still proving that the body falls again.
    EXPECT_LT(b.velocity().y, -1.0f);
}

struct Scaled {
    const char* name;
    Vec3 scale;
    Vec2 designSize;  // used when the collider's size is zero
    Vec2 size;
    float restingY;   // the object's height when resting on the floor's top at 0.5
};

class ColliderScale : public PhysicsTest, public ::testing::WithParamInterface<Scaled> {};

// The collider's size is not read directly: the object is dropped on the floor and its resting
// height gives away half the collider's height.
TEST_P(ColliderScale, SizesFollowTheAbsoluteScaleAndTheDesignShape) {
    const Scaled& p = GetParam();
    floor();
    Object& o = object("o", {0, 4});
    o.transform().setLocalScale(p.scale);
    o.setDesignShape({DesignShape::Kind::Rectangle, p.designSize, {}});
    // Keeps the box from tipping over, since on another side it would rest at a different height.
    o.addComponent<Body2D>()->setFixedRotation(true);
    o.addComponent<RectCollider2D>()->setSize(p.size);
    // This is 3 s, well over the 0.8 s or so that the longest fall, from 4 to 0.75, takes at 9.81,
    // so the box has come to rest.
    steps(150);
    EXPECT_NEAR(o.transform().position().y, p.restingY, 0.02f);
}

// The resting height is 0.5 plus half of size times absolute scale. For "scaled" and "mirrored"
// that is 0.5 + 1 * 3 / 2 = 2, for "upside_down" 0.5 + 2 * 1 / 2 = 1.5. A zero size takes the
// design shape's, 0.5 + 0.5 / 2 = 0.75, and with no design shape either the box is one unit high.
INSTANTIATE_TEST_SUITE_P(Cases, ColliderScale,
                         ::testing::Values(Scaled{"plain", {1, 1, 1}, {}, {1, 1}, 1.0f},
                                           Scaled{"scaled", {2, 3, 1}, {}, {1, 1}, 2.0f},
                                           Scaled{"mirrored", {-2, 3, 1}, {}, {1, 1}, 2.0f},
                                           Scaled{"upside_down", {1, -1, 1}, {}, {1, 2}, 1.5f},
                                           Scaled{"design_shape", {1, 1, 1}, {2, 0.5f}, {}, 0.75f},
                                           Scaled{"default", {1, 1, 1}, {}, {}, 1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, ADiscScalesWithItsLargerAxis) {
    floor();
    Object& ball = object("ball", {0, 3});
    ball.transform().setLocalScale({1, -3, 1});
    ball.addComponent<Body2D>();
    ball.addComponent<DiscCollider2D>()->setRadius(0.25f);
    steps(150);
    // The larger axis is chosen by absolute value: 0.25 * 3 = 0.75 of radius above the floor's top
    // at 0.5. Using the x scale would give 0.75 instead.
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.02f);
}

struct Tilt {
    const char* name;
    float weightX;
    bool counterClockwise;
};

class Lever : public PhysicsTest, public ::testing::WithParamInterface<Tilt> {};

TEST_P(Lever, TiltsUnderWeightAboutItsHinge) {
    Object& lever = box("lever", {0, 2}, {4, 0.2f}, BodyType::Dynamic);
    auto* hinge = lever.addComponent<Hinge2D>();
    // A run without any weight first, to show that the later tilt comes from the weight and not
    // from the hinge.
    steps(30);
    EXPECT_TRUE(hinge->connected());
    EXPECT_NEAR(lever.transform().rotation().z, 0.0f, 1e-5f);  // upright while nothing weighs on it

    box("weight", {GetParam().weightX, 3}, {0.5f, 0.5f}, BodyType::Dynamic);
    steps(60);
    float z = lever.transform().rotation().z;
    // A positive z in the quaternion is a counter-clockwise turn, which is what pushing the left
    // end down produces.
    EXPECT_EQ(z > 0, GetParam().counterClockwise) << z;
    // The quaternion's z is the sine of half the angle, so 0.05 is a tilt of about 5.7 degrees,
    // close to the 5 degrees asked of the hinge below.
    EXPECT_GT(std::fabs(z), 0.05f);
    Vec3 p = lever.transform().position();  // pinned at its centre
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.y, 2, 0.01f);
    EXPECT_GT(std::fabs(hinge->angle()), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, Lever, ::testing::Values(Tilt{"left", -1.5f, true}, Tilt{"right", 1.5f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, HingeLimitsHoldTheTilt) {
    Object& lever = box("lever", {0, 2}, {4, 0.2f}, BodyType::Dynamic);
    Hinge2D& hinge = *lever.addComponent<Hinge2D>();
    hinge.setLimits(true, -10, 10);
    // Left of the hinge, so the lever turns counter-clockwise and comes up against the upper limit
    // of 10, not the lower one.
    box("weight", {-1.8f, 3}, {0.5f, 0.5f}, BodyType::Dynamic);
    steps(120);
    EXPECT_NEAR(hinge.angle(), 10.0f, 1.0f);
    // The hinge's own reading and the object's rotation have to agree, both in degrees.
    EXPECT_NEAR(lever.transform().rotation().eulerZ(), 10.0f, 1.0f);
}

// Runs a pile of boxes and a ball; returns every position and rotation.
std::vector<float> runPile() {
    // Runtime and world are local, so the second run starts from a newly built scene and not from
    // where the first ended.
    Runtime runtime;
    auto& world = runtime.addSystem(std::make_unique<PhysicsWorld>(runtime));
    (void)world;
    std::vector<Object*> movers;
    Object& ground = runtime.createObject("floor");
    ground.addComponent<RectCollider2D>()->setSize({30, 1});
    for (int i = 0; i < 24; ++i) {
        Object& o = runtime.createObject("box" + std::to_string(i));
        // Six columns and four rows. Box 8, for example, is in column 2 and row 1, at x = 1.8 -
        // 2.5 = -0.7 and y = 1 + 1.1 = 2.1, turned by 56 degrees. The uneven tilts make the boxes
        // tumble and collide in many ways.
        o.transform().setPosition({static_cast<float>(i % 6) * 0.9f - 2.5f, 1.0f + static_cast<float>(i / 6) * 1.1f, 0});
        o.transform().setRotation(Quat::fromEulerZ(static_cast<float>(i) * 7.0f));
        o.addComponent<Body2D>();
        o.addComponent<RectCollider2D>()->setSize({0.8f, 0.8f});
        movers.push_back(&o);
    }
    Object& ball = runtime.createObject("ball");
    ball.transform().setPosition({-6, 6, 0});
    ball.addComponent<Body2D>()->setVelocity({6, 0});
    ball.addComponent<DiscCollider2D>()->setRadius(0.6f);
    movers.push_back(&ball);
    // Frames of 1/60 s do not line up with physics steps of 0.02 s, so the way steps are spread
    // over frames is part of what must repeat.
    for (int i = 0; i < 300; ++i) runtime.frame(1.0 / 60.0);
    std::vector<float> out;
    for (Object* o : movers) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        // Four floats per mover in creation order, so index 1 of the result is the height of box0,
        // which starts at 1.0.
        out.insert(out.end(), {p.x, p.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
    std::vector<float> a = runPile();
    std::vector<float> b = runPile();
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes instead of using a tolerance: a difference in the last bit, or 0 against -0,
    // fails the test.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The pile actually moved.
    EXPECT_NE(a[1], 1.0f);
}

TEST_F(PhysicsTest, SceneSettingsSetGravityAndTriggerRaysWithDefaultsForTheRest) {
    ObjectTree scene;
    scene.settings = nlohmann::json::parse(R"({"physics": {"gravity": {"x": 1, "y": -5}, "raysHitTriggers": true, "raysStartInColliders": true}})");
    world.sceneLoaded(scene);
    EXPECT_EQ(world.gravity(), (Vec2{1, -5}));
    EXPECT_TRUE(world.raysHitTriggers());
    EXPECT_TRUE(world.raysStartInColliders());

    ef::log::Capture capture;
    // One setting of the wrong type beside a good one: gravity falls back to its default while
    // velocityIterations is still taken. The ray flags are absent, and must return to false
    // instead of keeping what the first scene set.
    scene.settings = nlohmann::json::parse(R"({"physics": {"gravity": "down", "velocityIterations": 4}})");
    world.sceneLoaded(scene);
    EXPECT_EQ(world.gravity(), (Vec2{0, -9.81f}));
    EXPECT_FALSE(world.raysHitTriggers());
    EXPECT_FALSE(world.raysStartInColliders());
    EXPECT_EQ(world.settings().velocityIterations, 4);
    EXPECT_EQ(capture.count("scene physics setting \"gravity\" has the wrong type; default kept"), 1);

    // An empty scene brings back the default of 8, so the 4 from the scene before does not linger.
    scene.settings = nlohmann::json::object();
    world.sceneLoaded(scene);
    EXPECT_EQ(world.settings().velocityIterations, 8);
}

TEST_F(PhysicsTest, GravityPullsBodiesFromTheFirstStep) {
    Object& o = box("o", {0, 0}, {1, 1}, BodyType::Dynamic);
    world.setGravity({0, -10});
    steps(1);
    // One step of 0.02 s at -10 gives -0.2, although gravity was set only after the body had been
    // made.
    EXPECT_NEAR(bodyOf(o).velocity().y, -0.2f, 1e-5f);
}

}  // namespace
}  // namespace ef::test
