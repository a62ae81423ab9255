/*
 * Drives characters with on-screen buttons and keys, frame by frame, and checks jumping, walking,
 * blocking and which of the two has the input. Tests on the shared floor first call settle(), so
 * that the input meets a standing character, and then compare position, vertical speed and the
 * ground flag after a known number of frames. The last test changes the frame lengths instead and
 * compares the distance walked with the speed constant.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/scenarios/frame_rates.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {
namespace {

class MovementTest : public LevelTest {
protected:
    MovementTest() { block("floor", -10, 10, 0); }

    // Frames until the character stands (at most a second).
    template <class C>
    void settle(C& c) {
        // Ends as soon as the character stands; the limit keeps one that never lands from hanging
        // the test.
        for (int i = 0; i < 60 && !c.ground; ++i) frames(1);
        ASSERT_TRUE(c.ground);
        frames(2);
    }
};

TEST_F(MovementTest, OneFrameTapOnJumpNeverJumps) {
    auto& fire = character<FireController>(0, 0);
    auto& jump = button("btnW");
    fire.btnW = &jump;
    settle(fire);
    jump.PressDown();
    // Exactly one frame sees the button down.
    frames(1);
    jump.Release();
    frames(30);
    // A standing character's origin is at about y 0.5, so 0.6 leaves room for contact slack but
    // not for a jump.
    EXPECT_LT(positionOf(fire).y, 0.6f);
    EXPECT_TRUE(fire.ground);
}

TEST_F(MovementTest, HeldJumpJumpsAgainInTheSecondFrameAfterEachLanding) {
    auto& ice = character<IceController>(0, 0);
    // Hands the input to the ice character; while the flag is true, the fire character has it.
    InputManager::fire = false;
    auto& jump = button("btnW");
    ice.btnW = &jump;
    settle(ice);
    jump.PressDown();
    int landings = 0;
    bool wasGround = ice.ground;
    int landedAt = -1;
    for (int f = 0; f < 400 && landings < 3; ++f) {
        frames(1);
        if (!wasGround && ice.ground) landedAt = f;
        // A jump shows as the ground flag going from true to false. The first one starts from the
        // settled stand and follows no landing, so `landedAt` is still -1 and it is not counted.
        if (wasGround && !ice.ground && landedAt >= 0) {
            // A landing first seen after frame 50 must be followed by take-off in frame 51, the
            // second frame on the ground.
            EXPECT_EQ(f, landedAt + 1) << "jump after landing " << landings;
            ++landings;
        }
        wasGround = ice.ground;
    }
    EXPECT_EQ(landings, 3);
}

TEST_F(MovementTest, WalkingOffAnEdgeLeavesOneJumpInTheAir) {
    block("ledge", 10, 14, 3);  // a ledge above the floor's right end
    auto& fire = character<FireController>(12, 3);
    settle(fire);
    keys().pressKey(Key::RightArrow);
    while (positionOf(fire).x < 14.6f) frames(1);
    keys().releaseKey(Key::RightArrow);
    frames(6);
    ASSERT_LT(vy(fire), -0.5f) << "falling";
    // Walking off the edge does not clear the flag, and this is what allows the one jump in the
    // air; the jump then clears it.
    ASSERT_TRUE(fire.ground);
    keys().pressKey(Key::UpArrow);
    frames(2);
    EXPECT_GT(vy(fire), 5.0f) << "jumped in the air";
    EXPECT_FALSE(fire.ground);
    const float peak = vy(fire);
    frames(10);
    // The key is still held, so a second jump would have brought the speed back up.
    EXPECT_LT(vy(fire), peak) << "no second jump before landing";
}

TEST_F(MovementTest, LeftAndRightTogetherMoveLeft) {
    auto& fire = character<FireController>(0, 0);
    auto& left = button("btnA");
    auto& right = button("btnD");
    fire.btnA = &left;
    fire.btnD = &right;
    settle(fire);
    left.PressDown();
    right.PressDown();
    frames(30);
    EXPECT_LT(positionOf(fire).x, -1.0f);
    EXPECT_FALSE(fire.facingRight());
    // Facing left is shown by mirroring the object with a negative x scale.
    EXPECT_LT(fire.object().transform().localScale().x, 0);
}

// A blocker at the character's own x counts as lying to the right.
TEST_F(MovementTest, SideBlockerStopsPushingTowardItAndIsForgottenWhenLeaving) {
    auto& fire = character<FireController>(0, 0);
    settle(fire);
    Object& level = runtime.createObject("crate");
    // The crate has no collider and hangs at height 5, so it can stop the character only through
    // `ObjCan`.
    level.transform().setPosition({positionOf(fire).x, 5, 0});
    fire.ObjCan = &level;
    const float x0 = positionOf(fire).x;
    keys().pressKey(Key::RightArrow);
    frames(20);
    EXPECT_FLOAT_EQ(positionOf(fire).x, x0);
    EXPECT_TRUE(fire.ObjCan);
    keys().releaseKey(Key::RightArrow);
    keys().pressKey(Key::LeftArrow);
    frames(20);
    EXPECT_LT(positionOf(fire).x, x0 - 0.5f);
    // Moving away from the blocker clears it, so it no longer holds up a later walk to the right.
    EXPECT_FALSE(fire.ObjCan);
}

TEST_F(MovementTest, OnlyTheCharacterWithTheInputMovesAndPauseStopsIt) {
    auto& fire = character<FireController>(-3, 0, true);
    auto& ice = character<IceController>(3, 0, true);
    settle(fire);
    keys().pressKey(Key::RightArrow);
    frames(20);
    EXPECT_GT(positionOf(fire).x, -2.5f);
    EXPECT_FLOAT_EQ(positionOf(ice).x, 3);
    EXPECT_TRUE(fire.animator()->getBool("isRun"));

    InputManager::fire = false;  // the input passes mid-run
    const float stoppedAt = positionOf(fire).x;
    frames(20);
    EXPECT_FLOAT_EQ(positionOf(fire).x, stoppedAt);
    EXPECT_FALSE(fire.animator()->getBool("isRun"));
    EXPECT_GT(positionOf(ice).x, 3.5f);

    // The key is still down, so only the stopped time keeps the ice character in place.
    runtime.time().setTimeScale(0);
    const float pausedAt = positionOf(ice).x;
    frames(20);
    EXPECT_FLOAT_EQ(positionOf(ice).x, pausedAt);
}

// Built on LevelTest directly, because the walk needs a floor that reaches further right than
// MovementTest's.
class WalkAtFrameRateTest : public LevelTest, public ::testing::WithParamInterface<FrameRates> {};

// A character walks playerSpeed units a second whatever the display's frame rate.
TEST_P(WalkAtFrameRateTest, TwoSecondsOfWalkingCoverTheSameDistance) {
    block("floor", -10, 30, 0);
    auto& fire = character<FireController>(0, 0);
    const FrameRates& rates = GetParam();
    // Kept across the calls to run(), so that a pattern of uneven frames continues where it left
    // off.
    long frame = 0;
    auto run = [&](double seconds) {
        // The small margin keeps rounding in the sum from adding one more, almost empty frame.
        for (double t = 0; t < seconds - 1e-9; ++frame) {
            // The last frame is cut to fit: one second in frames of 0.4 would run as 0.4, 0.4 and
            // 0.2.
            const double dt = std::min(rates.frameSeconds(frame), seconds - t);
            runtime.frame(dt);
            t += dt;
        }
    };
    run(1);
    ASSERT_TRUE(fire.ground);
    keys().pressKey(Key::RightArrow);
    run(rates.frameSeconds(frame));  // the frame that reads the key: its physics steps ran before
    const float start = positionOf(fire).x;
    run(2);
    const float expected = 2 * FireController::kSpeed;
    // Two percent of slack covers physics steps that do not line up with the ends of the measured
    // time.
    EXPECT_NEAR(positionOf(fire).x - start, expected, 0.02f * expected) << "playerSpeed units a second";
}

INSTANTIATE_TEST_SUITE_P(Displays, WalkAtFrameRateTest, ::testing::ValuesIn(displayFrameRates()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ef::game::test
