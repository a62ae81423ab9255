/*
 * Casts rays along a fixed row of static boxes and checks which object is hit first and with what
 * point, normal and distance. The fixture's constructor lays out the row, and hitName turns each
 * result into a name so that a miss compares as "none". A table varies the layer mask, length,
 * trigger setting and origin. The remaining tests cover rays that begin inside a collider and
 * colliders that change between queries.
 */
#include <limits>

#include "physics_test_support.h"

namespace ef::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Along the x axis: a trigger at 1, a box on the ray-ignoring layer at 2, boxes at 4 and 6.
    RaycastTest() {
        box("trigger", {1, 0}, {0.5f, 2}, BodyType::Static, false).getComponent<RectCollider2D>()->setTrigger(true);
        box("ignored", {2, 0}, {0.5f, 2}, BodyType::Static, false).setLayer(Object::kIgnoreRaycastLayer);
        // Its faces are at 3.5 and 4.5, and those of "far" at 5.5 and 6.5; the distances in the
        // tests follow from these.
        box("near", {4, 0}, {1, 2}, BodyType::Static, false);
        box("far", {6, 0}, {1, 2}, BodyType::Static, false);
    }
    std::string hitName(const RayHit2D& hit) const { return hit ? hit.collider->object().name() : "none"; }
};

TEST_F(RaycastTest, StopsAtTheFirstBoxWithPointNormalAndDistance) {
    RayHit2D hit = world.raycast({0, 0}, {1, 0});
    // Stops the test on a wrong hit, since the point and distance would then describe another box.
    ASSERT_EQ(hitName(hit), "near");
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // The direction need not be of unit length.
    EXPECT_NEAR(world.raycast({0, 0}, {0.25f, 0}).distance, 3.5f, 1e-4f);
}

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    int mask;
    bool triggers;
    const char* expected;
};

class RayCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, LayersTriggersAndDistanceDecideTheHit) {
    const RayCase& c = GetParam();
    world.setRaysHitTriggers(c.triggers);
    EXPECT_EQ(hitName(world.raycast(c.origin, c.direction, c.distance, c.mask)), c.expected);
}

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr int kAll = ~0;
constexpr int kDefault = PhysicsWorld::kDefaultRaycastLayers;

// The lengths 3.4 and 3.6 lie on either side of the near box's face at 3.5. A mask of 1 has only
// the bit of layer 0. From {10, 0} going left, "far" comes first, and a ray at height 5 passes
// over boxes that reach up to 1.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayCases,
    ::testing::Values(RayCase{"default_skips_trigger_and_layer_2", {0, 0}, {1, 0}, kFar, kDefault, false, "near"},
                      RayCase{"all_layers", {0, 0}, {1, 0}, kFar, kAll, false, "ignored"},
                      RayCase{"triggers_stop_rays", {0, 0}, {1, 0}, kFar, kDefault, true, "trigger"},
                      RayCase{"too_short", {0, 0}, {1, 0}, 3.4f, kDefault, false, "none"},
                      RayCase{"just_long_enough", {0, 0}, {1, 0}, 3.6f, kDefault, false, "near"},
                      RayCase{"only_layer_0", {0, 0}, {1, 0}, kFar, 1, false, "near"},
                      RayCase{"no_layer", {0, 0}, {1, 0}, kFar, 0, false, "none"},
                      RayCase{"backwards", {10, 0}, {-1, 0}, kFar, kDefault, false, "far"},
                      RayCase{"from_far_outside", {-1000, 0}, {1, 0}, kFar, kDefault, false, "near"},
                      RayCase{"misses_everything", {0, 5}, {1, 0}, kFar, kAll, true, "none"},
                      RayCase{"starts_inside", {4, 0}, {1, 0}, kFar, kDefault, false, "far"},
                      RayCase{"no_direction", {0, 0}, {0, 0}, kFar, kAll, true, "none"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaycastTest, ARayStartingInsideAColliderHitsItOnlyWhenTheSceneSaysSo) {
    // The whole ray, from {4, 0} down to {4, -0.1}, lies inside "near", so it has no face to meet
    // and can hit only by its starting point.
    EXPECT_EQ(hitName(world.raycast({4, 0}, {0, -1}, 0.1f)), "none");
    world.setRaysStartInColliders(true);
    RayHit2D hit = world.raycast({4, 0}, {0, -1}, 0.1f);
    ASSERT_EQ(hitName(hit), "near");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, (Vec2{4, 0}));
    // No face was crossed, so the distance is 0, the point is the origin, and the normal is the
    // reversed direction: {0, -1} becomes {0, 1}.
    EXPECT_EQ(hit.normal, (Vec2{0, 1}));
    // The filters still apply: inside the trigger the ray goes on to the next box.
    EXPECT_EQ(hitName(world.raycast({1, 0}, {1, 0})), "near");
}

TEST_F(RaycastTest, SeesCollidersAddedMovedOrRemovedBeforeTheNextStep) {
    Object& blocker = box("blocker", {3, 0}, {0.5f, 2}, BodyType::Static, false);
    // Queried without a step since the box was made, so the query has to take in new colliders by
    // itself. The blocker spans 2.75 to 3.25 and stands in front of "near".
    EXPECT_EQ(hitName(world.raycast({0, 0}, {1, 0})), "blocker");
    steps(1);
    blocker.transform().setPosition({3, 10, 0});
    steps(1);
    EXPECT_EQ(hitName(world.raycast({0, 0}, {1, 0})), "near");
    blocker.transform().setPosition({3, 0, 0});
    steps(1);
    EXPECT_EQ(hitName(world.raycast({0, 0}, {1, 0})), "blocker");
    runtime.destroy(blocker);
    // Again no step in between: the ray must already pass through an object that is marked for
    // destruction.
    EXPECT_EQ(hitName(world.raycast({0, 0}, {1, 0})), "near");  // being destroyed
}

}  // namespace
}  // namespace ef::test
