/*
 * Checks how transforms combine through parents, what reparenting keeps, and how children are
 * ordered and found. Poses are set on one side, local or world, and read back on the other.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "tests/engine/core/test_components.h"

namespace ef::test {
namespace {

// Allows for rounding, since rotation and scale pass through floating-point products.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The rider's (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and moved by (10, 2) to
// (10, 4). setPosition() must undo these steps in reverse to find the local value.
TEST_F(RuntimeTest, WorldPoseThroughParentChain) {
    Object& lift = runtime.createObject("lift");
    lift.transform().setLocalPosition({10, 2, 0});
    lift.transform().setLocalRotation(Quat::fromEulerZ(90));
    lift.transform().setLocalScale({2, 2, 1});
    Object& rider = runtime.createObject("rider", &lift.transform());
    rider.transform().setLocalPosition({1, 0, 0});
    expectNear(rider.transform().position(), {10, 4, 0});
    rider.transform().setPosition({0, 0, 0});
    expectNear(rider.transform().position(), {0, 0, 0});
}

// By default the world pose stays: (6, 5) under (5, 5) becomes local (1, 0). With false the local
// value stays, so the row moves to (5, -25) in the world, which detaching then keeps.
TEST_F(RuntimeTest, ReparentingKeepsWorldPoseOrLocalLayout) {
    Object& lift = runtime.createObject("lift");
    lift.transform().setLocalPosition({5, 5, 0});
    Object& a = runtime.createObject("a");
    a.transform().setLocalPosition({6, 5, 0});
    a.transform().setParent(&lift.transform());
    expectNear(a.transform().localPosition(), {1, 0, 0});
    expectNear(a.transform().position(), {6, 5, 0});

    Object& row = runtime.createObject("row");
    row.transform().setLocalPosition({0, -30, 0});
    row.transform().setParent(&lift.transform(), false);
    expectNear(row.transform().localPosition(), {0, -30, 0});
    row.transform().setParent(nullptr);
    expectNear(row.transform().position(), {5, -25, 0});
}

TEST_F(RuntimeTest, SiblingOrderAndFindByPath) {
    Object& list = runtime.createObject("list");
    Object& a = runtime.createObject("a", &list.transform());
    Object& b = runtime.createObject("b", &list.transform());
    runtime.createObject("c", &b.transform());
    // Moves a behind b, so the order becomes b, a.
    a.transform().setAsLastSibling();
    EXPECT_EQ(list.transform().child(1), &a.transform());
    EXPECT_EQ(b.transform().siblingIndex(), 0);
    EXPECT_EQ(runtime.find("list/b/c")->name(), "c");
    EXPECT_EQ(runtime.find("c")->name(), "c");
    EXPECT_EQ(runtime.find("list/x"), nullptr);
}

TEST(MoveTowards, LandsExactlyOnCloseTarget) {
    // The step of 3000 exceeds the distance of 1, so the target itself is returned, hence the
    // exact comparison.
    EXPECT_EQ(moveTowards({0, 0, 0}, {1, 0, 0}, 3000), (Vec3{1, 0, 0}));
    expectNear(moveTowards({0, 0, 0}, {10, 0, 0}, 2), {2, 0, 0});
}

}  // namespace
}  // namespace ef::test
