/*
 * Checks what a character concludes from its collisions: whether it stands, what blocks it,
 * whether it rides the other object, which way it moves along the ground and where it would
 * revive. Several tests run one frame for the start hooks, freeze time and then call the collision
 * handlers with hand-made reports, so that physics cannot disturb the numbers. The lift and pool
 * tests leave time running and let real collisions reach the same handlers.
 */
#include <gtest/gtest.h>

#include "engine/physics/collision2d.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {
namespace {

// Contact reports fed straight to a character standing at (0, 0.5), its origin
// at y 0.5: contacts below y 0.5 lie below it.
struct ContactCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* tag;
    std::vector<Contact2D> contacts;
    bool begin;  // a begin report; otherwise a continue report
    // Expected outcome: the ground flag, whether `ObjCan` is the other object, and whether the
    // character has become its child.
    bool ground, blocker, rides;
    // Zero where the report leaves the direction as it was at the start.
    Vec2 moveDirection;
};

class ContactRuleTest : public LevelTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRuleTest, ReportDecidesStandingBlockingAndRiding) {
    const ContactCase& p = GetParam();
    auto& fire = character<FireController>(0, 0);
    frames(1);  // before-first-frame hooks
    runtime.time().setTimeScale(0);  // no gravity meanwhile: the body stays still
    Object& other = runtime.createObject("other");
    other.setTag(p.tag);
    Collision2D c;
    c.otherObject = &other;
    c.contacts = p.contacts;
    if (p.begin) fire.onCollisionBegin(c);
    else fire.onCollisionContinue(c);
    EXPECT_EQ(fire.ground, p.ground);
    EXPECT_EQ(fire.ObjCan.get() == &other, p.blocker);
    // Riding means being parented to the other object, so that its movement carries the character
    // along.
    EXPECT_EQ(fire.object().transform().parent() == &other.transform(), p.rides);
    EXPECT_EQ(fire.moveDirection(), p.moveDirection);
}

constexpr Vec2 kUp{0, 1};
// Unit length, since 0.36 + 0.64 = 1, and leaning but still mostly upward.
constexpr Vec2 kTilted{0.6f, 0.8f};
// Points left, as from a wall on the character's right.
constexpr Vec2 kWall{-1, 0};
Contact2D at(float x, float y, Vec2 normal) { return {{x, y}, normal}; }

// For "Ground", two contacts at equal height make a floor, while heights of 0.1 and 0.3 make a
// blocker though both are below the origin. A lone wall contact blocks at y 0.2 and does nothing
// at y 0.8, because the origin is at 0.5. Boxes and the other character can be stood on but never
// become the parent.
INSTANTIATE_TEST_SUITE_P(
    Begin, ContactRuleTest,
    ::testing::Values(
        ContactCase{"FloorUnderTheFeet", "Ground", {at(-0.4f, 0, kUp), at(0.4f, 0, kUp)}, true, true, false, true, kUp},
        ContactCase{"SingleTiltedContactBelowIsAFloor", "Ground", {at(0, 0.2f, kTilted)}, true, true, false, true, kTilted},
        ContactCase{"SingleWallContactAboveTheOriginIsNothing", "Ground", {at(0.4f, 0.8f, kWall)}, true, false, false, false, {}},
        ContactCase{"SingleWallContactBelowTheOriginBlocks", "Ground", {at(0.4f, 0.2f, kWall)}, true, false, true, false, {}},
        ContactCase{"TwoContactsAtDifferentHeightsBlockEvenBelow", "Ground", {at(0.4f, 0.1f, kWall), at(0.4f, 0.3f, kWall)}, true, false, true, false, {}},
        ContactCase{"OwnPoolIsStoodOnNotRidden", "Fire", {at(-0.4f, 0, kUp), at(0.4f, 0, kUp)}, true, true, false, false, kUp},
        ContactCase{"BoxIsStoodOnNotRidden", "box", {at(0, 0, kUp)}, true, true, false, false, kUp},
        ContactCase{"BoxCloseUnderTheOriginKeepsTheOldNormal", "box", {at(0, 0.2f, kTilted)}, true, true, false, false, {}},
        ContactCase{"OtherCharacterIsStoodOnNotRidden", "PlayerIce", {at(0, 0, kUp)}, true, true, false, false, kUp},
        ContactCase{"OtherCharacterTwoContactsIsNothing", "PlayerIce", {at(-0.4f, 0, kUp), at(0.4f, 0, kUp)}, true, false, false, false, {}},
        ContactCase{"ContinuedFloorRidesButNeverSetsGround", "Ground", {at(-0.4f, 0, kUp), at(0.4f, 0, kUp)}, false, false, false, true, kUp},
        ContactCase{"ContinuedWallBelowBlocks", "Ground", {at(0.4f, 0.2f, kWall)}, false, false, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A ledge's corner met while rising is no floor: the character lands on it
// once it stands there, in the same collision.
TEST_F(LevelTest, CornerMetWhileRisingLandsOnlyOnceStanding) {
    auto& fire = character<FireController>(0, 0);
    frames(1);
    runtime.time().setTimeScale(0);
    Object& ledge = runtime.createObject("ledge");
    Collision2D c;
    c.otherObject = &ledge;
    // Below the origin and mostly upward, much like the tilted contact that counts as a floor in
    // the table; the difference is the upward speed set next.
    c.contacts = {at(0.3f, 0.2f, kTilted)};
    fire.object().getComponent<Body2D>()->setVelocity({0, 4});
    fire.onCollisionBegin(c);
    EXPECT_FALSE(fire.ground);
    EXPECT_EQ(fire.moveDirection(), Vec2{});
    // Still rising, so a continue report must not turn the corner into a floor either.
    fire.onCollisionContinue(c);
    EXPECT_FALSE(fire.ground);
    fire.object().getComponent<Body2D>()->setVelocity({0, 0});
    c.contacts = {at(0, 0, kUp)};
    // Here a continue report does set ground, unlike ContinuedFloorRidesButNeverSetsGround,
    // because this collision began with a contact that was refused while rising.
    fire.onCollisionContinue(c);
    EXPECT_TRUE(fire.ground);
    EXPECT_EQ(fire.moveDirection(), kUp);
    EXPECT_EQ(fire.object().transform().parent(), &ledge.transform());
}

// A lift (kinematic, moved by code as switches move it) comes down into the
// empty pit the character stands in, until it rests on the pit's floor: it
// presses the character but never carries it down with it, and walking right
// still moves right.
TEST_F(LevelTest, LiftComingDownIntoThePitIsNeverRidden) {
    block("floor", -10, 10, 0, 2);
    block("pit left", -10, -1.25f, 1);
    block("pit right", 1.25f, 10, 1);
    Object& lift = runtime.createObject("lift");
    lift.setTag(tags::kGround);
    lift.transform().setPosition({0, 3, 0});
    lift.addComponent<Body2D>()->setBodyType(BodyType::Kinematic);
    // As wide as the pit, from -1.25 to 1.25, so the character cannot step out of its way.
    lift.addComponent<RectCollider2D>()->setSize({2.5f, 0.35f});
    auto& fire = character<FireController>(0, 0);
    fire.object().getComponent<DiscCollider2D>()->setOffset({0, -0.2f});  // as the level template has it
    frames(30);
    float lowest = positionOf(fire).y;
    for (int f = 0; f < 240; ++f) {
        Vec3 p = lift.transform().position();
        // Half the lift's height of 0.35 is 0.175, so it stops with its underside on the floor at
        // y 0. At 1/60 a frame the way down from 3 takes about 170 frames, so the lift is at rest
        // when the walk starts at frame 180.
        p.y = std::max(0.175f, p.y - 1.0f / 60);
        lift.transform().setPosition(p);
        if (f == 180) keys().pressKey(Key::RightArrow);
        const float x = positionOf(fire).x;
        frames(1);
        ASSERT_NE(fire.object().transform().parent(), &lift.transform()) << "rides the lift at frame " << f;
        // The frame in which the key goes down is left out; from the next one on, x may not
        // decrease.
        if (f > 180) {
            ASSERT_GE(positionOf(fire).x, x) << "walking right moved left at frame " << f;
        }
        lowest = std::min(lowest, positionOf(fire).y);
    }
    EXPECT_GT(positionOf(fire).x, 0.5f);
    EXPECT_GT(lowest, 0.3f) << "pressed, not carried down into the floor";
}

TEST_F(LevelTest, RevivalPointIsOneUnitAboveTheLastAllowedStand) {
    auto& fire = character<FireController>(0, 0);
    frames(1);
    runtime.time().setTimeScale(0);
    Object& floor = runtime.createObject("floor");
    Object& water = runtime.createObject("water");
    water.setTag(tags::kWater);
    Object& ice = runtime.createObject("ice");
    ice.setTag(tags::kIce);
    Collision2D c;
    c.contacts = {at(2, 0, kUp)};
    c.otherObject = &floor;
    fire.onCollisionContinue(c);
    // The x comes from the contact, not from the character, which stands at x 0; the y is the
    // contact's height plus one.
    EXPECT_EQ(fire.revivalPoint(), (Vec3{2, 1, 0}));
    c.contacts = {at(5, 0, kUp)};
    // Either of these would move the point to (5, 1) if it were accepted.
    for (Object* ignored : {&water, &ice}) {
        c.otherObject = ignored;
        fire.onCollisionContinue(c);
    }
    EXPECT_EQ(fire.revivalPoint(), (Vec3{2, 1, 0}));
}

TEST_F(LevelTest, OwnPoolIsHarmlessAndAStandButNeverARide) {
    block("floor", -5, 0, 0);
    pool(tags::kFirePool, 0, 3, 0);
    pool(tags::kWater, 6, 9, 0);
    // Each starts a little above the middle of the pool it can stand in, and the frames below let
    // it drop in.
    auto& fire = character<FireController>(1.5f, 0.2f);
    auto& ice = character<IceController>(7.5f, 0.2f);
    frames(30);
    // Die is static, one flag for each character class.
    EXPECT_FALSE(FireController::Die);
    EXPECT_FALSE(IceController::Die);
    EXPECT_NEAR(fire.revivalPoint().x, 1.5f, 0.05f);
    EXPECT_NEAR(fire.revivalPoint().y, 1.0f, 0.02f) << "one unit above the pool's floor";
    EXPECT_EQ(fire.object().transform().parent(), nullptr);
    EXPECT_NEAR(ice.revivalPoint().x, 7.5f, 0.05f);
    EXPECT_EQ(ice.object().transform().parent(), nullptr);

    // Each walks into the other's pool.
    fire.object().transform().setPosition({7.5f, 0.7f, 0});
    // Positions are swapped, so each character now falls into the pool that kills it.
    ice.object().transform().setPosition({1.5f, 0.7f, 0});
    frames(5);
    EXPECT_TRUE(FireController::Die);
    EXPECT_TRUE(IceController::Die);
    EXPECT_NEAR(fire.revivalPoint().x, 1.5f, 0.05f) << "a killing pool is no revival point";
}

}  // namespace
}  // namespace ef::game::test
