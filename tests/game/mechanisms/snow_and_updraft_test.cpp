// Snow throwers and snowballs, vanishing boxes, updrafts.
#include <gtest/gtest.h>

#include "game/mechanisms/box_bien_mat.h"
#include "game/mechanisms/nem_tuyet.h"
#include "game/mechanisms/phan_luc.h"
#include "game/mechanisms/snow_ball.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace ef::game::test {
namespace {

// Drives throwers, vanishing boxes and updrafts through real frames and checks where objects end
// up. A thrower makes a ball as its own child; pNemTuyet, called by the animation or directly by a
// test, releases it to fly along x until it meets something other than ground. The box tests stand
// a character or crate on a box and see whether it drops to the floor. The updraft test compares
// the rise of three bodies with the number of physics steps taken.
class ThrowerTest : public MechanismTest {
protected:
    static constexpr float kHandX = 0.6f;
    static constexpr float kSpeed = 4;

    // Without the animator nothing triggers the throw, so the test decides the moment by calling
    // pNemTuyet. The hand is placed in world space although it is a child, which puts it at x +
    // 0.6. The ball is kinematic, so gravity leaves its flight level, and its index member is the
    // speed the tests reckon with.
    nemTuyet& thrower(const char* name, float x, bool animated) {
        Object& o = runtime.createObject(name);
        o.transform().setPosition({x, 1, 0});
        if (animated) o.addComponent<Animator>()->setController(AnimationRef{"animations/snow_thrower.json"});
        auto* t = o.addComponent<nemTuyet>();
        t->snowBall1 = &marker("hand", {x + kHandX, 1.2f, 0}, &o);
        t->snow = oneObject("snowball", {with<Body2D>({{"bodyType", "Kinematic"}}),
                                         with<DiscCollider2D>({{"radius", 0.2}, {"isTrigger", true}}),
                                         with<snowBall>({{"index", kSpeed}})});
        return *t;
    }
    static Object* ballIn(const nemTuyet& t) {
        // Searches by component because the hand marker is a child too. A released ball has no
        // parent, so it is no longer found here.
        for (Transform* c : t.transform().children())
            if (c->object().getComponent<snowBall>()) return &c->object();
        return nullptr;
    }
};

TEST_F(ThrowerTest, ThrowsOnItsAnimationThenStandsFrozenFiveSecondsBeforeANewBall) {
    auto& t = thrower("thrower", 0, true);
    frames(1);
    Ref<snowBall> first = snowBall::SB;
    ASSERT_TRUE(first);
    EXPECT_EQ(ballIn(t), &first->object());
    EXPECT_FALSE(first->enabled()) << "inert in the hand";
    frames(100);  // the throw comes 1.5 s (frame 90) into the animation
    EXPECT_EQ(first->transform().parent(), nullptr);
    // By now 101 frames have run, 11 of them after the throw: 0.6 + 4 * 11 / 60 is about 1.33. The
    // tolerance of 0.1 covers one frame of travel, about 0.07.
    EXPECT_NEAR(x(&first->object()), kHandX + kSpeed * (101 - 90) * kFrame, 0.1f);
    EXPECT_FALSE(t.object().getComponent<Animator>()->enabled()) << "frozen";
    EXPECT_EQ(ballIn(t), nullptr);
    // The throw at frame 90 puts the new ball near frame 390, and this wait ends at frame 401.
    frames(60 * 5);
    ASSERT_NE(ballIn(t), nullptr) << "a new ball five seconds after the throw";
    EXPECT_NE(ballIn(t), &first->object());
    EXPECT_TRUE(t.object().getComponent<Animator>()->enabled());
}

TEST_F(ThrowerTest, WithTwoThrowersEachThrowsTheBallInItsOwnHand) {
    auto& a = thrower("a", 0, false);
    auto& b = thrower("b", 5, false);
    frames(1);
    Object* ballOfA = ballIn(a);
    Object* ballOfB = ballIn(b);
    a.pNemTuyet();
    frames(30);
    EXPECT_EQ(ballIn(b), ballOfB) << "still in b's hand";
    EXPECT_EQ(ballOfA->transform().parent(), nullptr);
    // Half a second at speed 4 is 2 units, so the ball should be near 2.6.
    EXPECT_NEAR(x(ballOfA), kHandX + kSpeed * 0.5f, 0.05f);
    b.pNemTuyet();
    frames(30);
    EXPECT_EQ(ballOfB->transform().parent(), nullptr) << "b throws its own too";
    EXPECT_NEAR(x(ballOfB), 5 + kHandX + kSpeed * 0.5f, 0.05f);
}

TEST_F(ThrowerTest, AThrownBallFliesThroughGroundAndVanishesOnAnythingElse) {
    auto& t = thrower("thrower", 0, false);
    block("ground", 2, 3, 2, 2, tags::kGround);
    block("character", 5, 6, 2, 2, tags::kIce);
    frames(1);
    Ref<snowBall> ball = snowBall::SB;
    t.pNemTuyet();
    // The ball is then near x 3.6, beyond the ground that ends at 3. Thirty more frames would take
    // it to 5.6, well into the character block that starts at 5.
    frames(45);  // 3 units
    ASSERT_TRUE(ball) << "passed the ground";
    EXPECT_GT(x(&ball->object()), 3);
    frames(30);
    EXPECT_FALSE(ball);
}

struct VanishCase {
    const char* name;
    bool boxFire, boxIce;
    const char* toucher;
    bool vanishes;
};

class VanishingBoxTest : public MechanismTest, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(VanishingBoxTest, VanishesUnderTheCharacterItIsSetFor) {
    const VanishCase& p = GetParam();
    block("floor", -5, 5, 0);
    Object& o = block("vanishing box", -0.5f, 0.5f, 1, 1, "Untagged");
    o.addComponent<Animator>()->setController(AnimationRef{"animations/vanishing_box.json"});
    auto* box = o.addComponent<boxBienMat>();
    box->boxFire = p.boxFire;
    box->boxIce = p.boxIce;
    // The reference turns empty when the component is destroyed; the raw pointer box must not be
    // used after the frames have run.
    Ref<boxBienMat> alive = box;
    const std::string toucher = p.toucher;
    ObjectRef standing;
    if (toucher == tags::kFire) standing = &character<FireController>(0, 1.05f).object();
    else if (toucher == tags::kIce) standing = &character<IceController>(0, 1.05f).object();
    else standing = &crate(0, 1.5f);
    frames(120);  // landing, then the 0.8 s vanishing animation
    EXPECT_EQ(!alive, p.vanishes);
    ASSERT_TRUE(standing) << "went with the box it stood on";
    // For the crate, 0.8 high, the centre rests at 1.4 on the box and would rest at 0.4 on the
    // floor, so 1 separates the two outcomes.
    EXPECT_EQ(y(standing) < 1, p.vanishes) << "on the floor once the box is gone, on the box while it stands";
}

// The last case sets both flags and still expects the box to stay, which shows that a touch is not
// enough: the toucher must be a character whose flag is set.
INSTANTIATE_TEST_SUITE_P(
    Touches, VanishingBoxTest,
    ::testing::Values(VanishCase{"FireBoxUnderFire", true, false, "Player", true},
                      VanishCase{"FireBoxUnderIce", true, false, "PlayerIce", false},
                      VanishCase{"IceBoxUnderIce", false, true, "PlayerIce", true},
                      VanishCase{"BothUnderFire", true, true, "Player", true},
                      VanishCase{"BothUnderIce", true, true, "PlayerIce", true},
                      VanishCase{"NeitherUnderFire", false, false, "Player", false},
                      VanishCase{"BothUnderAPushedBox", true, true, "box", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts physics steps.
struct StepCounter : Component {
    static constexpr const char* kClassName = "StepCounter";
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

TEST_F(MechanismTest, UpdraftLiftsAnythingByTenUnitsASecondOfPhysicsSteps) {
    Object& draft = block("updraft", -2, 2, 10, 10, "Untagged");
    // As a trigger the draft lets the bodies stay inside it instead of pushing them out.
    draft.getComponent<RectCollider2D>()->setTrigger(true);
    draft.addComponent<phanLuc>();
    auto* counter = runtime.createObject("counter").addComponent<StepCounter>();
    std::vector<Object*> lifted;
    for (const char* tag : {tags::kFire, tags::kBox, "Untagged"}) {
        // The list size gives x = -1, 0 and 1, so the bodies, 0.5 wide, stay clear of each other.
        Object& o = crate(static_cast<float>(lifted.size()) - 1, 2, tag, 0.5f);
        o.getComponent<Body2D>()->setBodyType(BodyType::Kinematic);  // no gravity: the lift alone
        lifted.push_back(&o);
    }
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        for (int i = 0; i < 40; ++i) runtime.frame(dt);
        // The frames before have already lifted the bodies, so they go back to height 2 to measure
        // one frame's rise from a known place.
        for (Object* o : lifted) o->transform().setPosition({o->transform().position().x, 2, 0});
        const int before = counter->steps;
        runtime.frame(dt);
        const int steps = counter->steps - before;
        // Without a step in the measured frame the expected rise would be 0 and the comparison
        // below would prove nothing.
        EXPECT_GE(steps, 1);
        for (Object* o : lifted)
            EXPECT_NEAR(y(o) - 2, steps * 10 * Time::kFixedStep, 1e-4f) << o->tag() << " at " << dt;
    }
}

}  // namespace
}  // namespace ef::game::test
