#include <gtest/gtest.h>

#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "machine_fixture.h"

namespace ef {
namespace {

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() : player(test::machine()) {}

    // Advances `frames` frames of `dt`; returns the event methods passed, in order.
    std::vector<std::string> run(int frames, float dt = 1.0f / 60.0f) {
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i) {
            player.update(dt, events);
            for (const AnimationEvent* e : events) names.push_back(e->method);
        }
        return names;
    }
    int count(const std::vector<std::string>& names, const std::string& method) {
        return static_cast<int>(std::count(names.begin(), names.end(), method));
    }

    AnimationPlayer player;
    std::vector<const AnimationEvent*> events;
};

TEST_F(PlayerTest, TransitionsFollowConditions) {
    EXPECT_EQ(player.currentStateName(), "Base Layer.Idle");
    run(1);
    EXPECT_EQ(player.currentStateName(), "Base Layer.Idle");
    player.setBool("isRun", true);
    run(1);
    EXPECT_EQ(player.currentStateName(), "Base Layer.Run");
    EXPECT_TRUE(player.isName("Base Layer.Run"));
    EXPECT_TRUE(player.isName("Run"));
    EXPECT_FALSE(player.isName("Overlay.Run"));
    player.setBool("isRun", false);
    run(1);
    EXPECT_TRUE(player.isName("Idle"));
}

TEST_F(PlayerTest, ExitTimeLeavesAtTheEndAndEntersAtTheOffset) {
    player.setTrigger("Jump");
    run(1, 0.1f);
    ASSERT_TRUE(player.isName("Jump"));
    run(2, 0.1f);  // 0.3 of 0.4 s
    EXPECT_TRUE(player.isName("Jump"));
    EXPECT_NEAR(player.normalizedTime(), 0.75f, 1e-5f);
    run(1, 0.1f);  // reaches 1.0 now; leaves on the next update
    EXPECT_TRUE(player.isName("Jump"));
    run(1, 0.1f);
    EXPECT_TRUE(player.isName("Idle"));
    EXPECT_NEAR(player.normalizedTime(), 0.6f, 1e-5f);  // offset 0.5, then 0.1 s of a 1 s clip
}

TEST_F(PlayerTest, TriggerDrivesOneTransitionAndWaitsUntilUsed) {
    player.setBool("isRun", true);
    player.setFloat("rbY", 2);  // Run's jump also needs rbY < 0.5
    run(1);
    player.setTrigger("Jump");
    run(5);
    EXPECT_TRUE(player.isName("Run"));  // not consumed: no transition used it
    EXPECT_TRUE(player.getTrigger("Jump"));
    player.setFloat("rbY", 0);
    run(1);
    EXPECT_TRUE(player.isName("Jump"));
    EXPECT_FALSE(player.getTrigger("Jump"));
    run(60);  // back to Idle, then Run (isRun still true), never a second jump
    EXPECT_TRUE(player.isName("Run"));
}

TEST_F(PlayerTest, AnyStateDoesNotRestartItsTarget) {
    player.setBool("isDie", true);
    auto names = run(120);  // 2 s in a 1 s non-looping clip
    EXPECT_TRUE(player.isName("Die"));
    EXPECT_EQ(count(names, "pDie"), 1);  // the event at the clip's end fires once
    EXPECT_GT(player.normalizedTime(), 1.9f);
}

TEST_F(PlayerTest, LoopingEventsFireOncePerPass) {
    player.setBool("isRun", true);
    EXPECT_EQ(count(run(60), "step"), 2);  // 1 s of a 0.5 s loop, event at 0.25
    EXPECT_EQ(count(run(1, 1.0f), "step"), 2);  // one long frame spans two passes
    player.setBool("isRun", false);
    EXPECT_EQ(count(run(1), "onIdleStart"), 1);  // an event at 0 fires on entry
    EXPECT_EQ(count(run(58), "onIdleStart"), 0);
    EXPECT_EQ(count(run(1), "onIdleStart"), 1);  // ... and at the start of the next pass
}

TEST_F(PlayerTest, EventsCarryTheirArgument) {
    player.setBool("isRun", true);
    player.play("Run", 0, 0.4f);
    run(1, 0.1f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<int>(events[0]->arg), 2);
}

TEST_F(PlayerTest, PlayByNameStartsAtTheNormalizedTime) {
    player.play("Base Layer.Run", 0, 0.6f);
    EXPECT_TRUE(player.isName("Run"));
    EXPECT_NEAR(player.normalizedTime(), 0.6f, 1e-6f);
    player.setBool("isRun", true);  // stay in Run
    // From 0.3 s: the step event at 0.25 lies behind; the next pass's lies ahead.
    EXPECT_EQ(count(run(1, 0.1f), "step"), 0);
    EXPECT_EQ(count(run(1, 0.4f), "step"), 1);
}

TEST_F(PlayerTest, PlayOfAnUnknownStateChangesNothing) {
    log::Capture capture;
    EXPECT_FALSE(player.play("Fly"));
    EXPECT_FALSE(player.play("Idle", 7));
    EXPECT_TRUE(player.isName("Idle"));
    EXPECT_TRUE(capture.contains("fixture.json has no state \"Fly\" in layer 0"));
}

TEST_F(PlayerTest, PoseSamplesTracksAndResetsWhatAStateDoesNotAnimate) {
    run(1);
    EXPECT_EQ(player.pose().look, "idle_0");
    player.play("Idle", 0, 0.5f);
    run(1, 0.01f);
    EXPECT_EQ(player.pose().look, "idle_1");
    player.play("Run", 0, 0.5f);  // 0.25 s of 0.5 s
    player.setBool("isRun", true);
    run(1, 0.0f);
    EXPECT_NEAR(player.pose().alpha, 0.5f, 1e-5f);           // linear
    EXPECT_EQ(player.pose().color, (Color{0, 0, 1, 0.5f}));  // stepped
    EXPECT_TRUE(player.pose().look.empty());                 // Run has no frames
    player.play("Jump", 0, 0.5f);
    run(1, 0.0f);
    EXPECT_NEAR(player.pose().scale.y, 1.5f, 1e-5f);
    EXPECT_EQ(player.pose().alpha, 1.0f);
}

TEST(AnimationClip, TimeWrapsWhenLoopingAndHoldsOtherwise) {
    AnimationClip clip;
    clip.length = 0.5f;
    EXPECT_FLOAT_EQ(clip.clipTime(1.2), 0.5f);
    clip.loop = true;
    EXPECT_NEAR(clip.clipTime(1.2), 0.2f, 1e-6f);
    EXPECT_EQ(clip.clipTime(-1), 0.0f);
}

TEST_F(PlayerTest, LayersRunSideBySideAndLaterOnesWin) {
    player.setInteger("lives", 2);
    player.setBool("isRun", true);
    run(1);
    EXPECT_EQ(player.currentStateName(1), "Overlay.Hurt");
    EXPECT_EQ(player.currentStateName(0), "Base Layer.Run");
    EXPECT_EQ(player.pose().offset, (Vec2{0.5f, 0}));
    EXPECT_EQ(player.getInteger("lives"), 2);
    EXPECT_TRUE(player.currentStateName(5).empty());
}

TEST_F(PlayerTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    log::Capture capture;
    player.setBool("isRn", true);
    player.setBool("isRn", true);
    player.setFloat("isRun", 1);  // a bool, not a float
    EXPECT_FALSE(player.getBool("isRn"));
    EXPECT_FALSE(player.getBool("isRun"));
    EXPECT_EQ(capture.count("fixture.json has no bool parameter \"isRn\""), 1);
    EXPECT_EQ(capture.count("fixture.json has no float parameter \"isRun\""), 1);
}

TEST(AnimationPlayer, WithoutAMachineEverythingIsANoOp) {
    AnimationPlayer player;
    std::vector<const AnimationEvent*> events;
    player.update(0.1f, events);
    player.setBool("isRun", true);
    EXPECT_FALSE(player.play("Run"));
    EXPECT_TRUE(player.currentStateName().empty());
    EXPECT_EQ(player.pose(), AnimationPose{});
}

}  // namespace
}  // namespace ef
