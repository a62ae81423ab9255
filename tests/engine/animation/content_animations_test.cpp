// The machines the game ships: every file loads, and each one has the names and
// the event timing its components rely on.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/animation/animation_player.h"
#include "engine/core/content_paths.h"

namespace ef {
namespace {

// Drives an AnimationPlayer directly, without runtime, objects or receivers, so events are counted
// by name instead of being called. The content root holds for the life of the fixture and is
// cleared afterwards.
class ShippedMachine : public ::testing::Test {
protected:
    ShippedMachine() { ContentPaths::setRoot(EF_CONTENT_DIR); }
    ~ShippedMachine() override { ContentPaths::setRoot({}); }

    void use(const char* path) { player.reset(AnimationController::load(path)); }
    // Runs `seconds` at 60 frames a second; returns how often `method` was called.
    int run(float seconds, const std::string& method = {}) {
        int calls = 0;
        // The number of updates is cut to a whole number: run(0.05f) makes 3 and run(0.1f) makes
        // 6. Time carries on from one run to the next, as the player is not reset in between.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            player.update(1.0f / 60.0f, events);
            // Adding up per update is right only because events holds just the latest update's
            // events. Callers that name no method ignore the result.
            for (const AnimationEvent* e : events) calls += e->method == method;
        }
        return calls;
    }
    AnimationPlayer player;
    std::vector<const AnimationEvent*> events;
};

TEST_F(ShippedMachine, EveryFileLoads) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(EF_CONTENT_DIR) / "animations")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_NO_THROW(AnimationController::load(entry.path().string()));
        ++files;
    }
    // A lower bound, so that new files need no change here while an almost empty directory still
    // fails.
    EXPECT_GE(files, 6);
}

// The parameter pairs a machine's path with the name of its idle state, the one name that differs
// between the two characters.
class CharacterMachine : public ShippedMachine, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(CharacterMachine, RunsJumpsFallsDiesRevivesAndWins) {
    const auto [path, idle] = GetParam();
    use(path);
    const std::string idleState = std::string("Base Layer.") + idle;
    EXPECT_EQ(player.currentStateName(), idleState);
    player.setBool("isRun", true);
    run(0.1f);
    EXPECT_TRUE(player.isName("Run"));
    // A positive rbY selects Jump and a negative one Fall. Each change gets 6 updates, enough for
    // the transition to be taken.
    player.setFloat("rbY", 6.5f);
    run(0.1f);
    EXPECT_TRUE(player.isName("Jump"));
    player.setFloat("rbY", -3);
    run(0.1f);
    EXPECT_TRUE(player.isName("Fall"));
    // Both values are reset before the run, so the machine has a reason to leave Fall and none to
    // enter Run.
    player.setFloat("rbY", 0);
    player.setBool("isRun", false);
    run(0.1f);
    EXPECT_EQ(player.currentStateName(), idleState);

    player.setBool("isDie", true);
    EXPECT_EQ(run(0.9f, "pDie"), 0);
    EXPECT_EQ(run(2, "pDie"), 1);  // at the end of the death clip, once
    EXPECT_TRUE(player.isName("Die"));
    player.setBool("isDie", false);  // the revival
    // play jumps straight to the idle state. The flag is cleared first, so the condition for dying
    // no longer holds when the next update runs, and the second without pDie shows that no death
    // event is left over.
    player.play(idle, 0, 0);
    EXPECT_EQ(run(1, "pDie"), 0);
    EXPECT_EQ(player.currentStateName(), idleState);

    player.setBool("isVic", true);
    // Three seconds leave time for the event to come round again, so a count of 1 shows that
    // winning is reported once.
    EXPECT_EQ(run(3, "pVic"), 1);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterMachine,
                         ::testing::Values(std::pair{"animations/fire_character.json", "FireIdle"},
                                           std::pair{"animations/ice_character.json", "IceIdle"}));

TEST_F(ShippedMachine, SnowThrowerThrowsOncePerCycle) {
    use("animations/snow_thrower.json");
    EXPECT_EQ(run(4, "pNemTuyet"), 2);
}

// The slow one throws 4.5 s into its 5 s loop, a thrower on a round of its own.
TEST_F(ShippedMachine, SlowSnowThrowerThrowsLateInItsLongerCycle) {
    use("animations/snow_thrower_slow.json");
    // With throws at 4.5 s and 9.5 s, the first 4.4 s hold none and the following 5.6 s, up to 10
    // s, hold both.
    EXPECT_EQ(run(4.4f, "pNemTuyet"), 0);
    EXPECT_EQ(run(5.6f, "pNemTuyet"), 2);
}

TEST_F(ShippedMachine, VanishingBoxVanishesOnItsFlagAndAsksToBeRemovedOnce) {
    use("animations/vanishing_box.json");
    // A second with the flag down shows that the removal event depends on the flag and not on time
    // alone.
    EXPECT_EQ(run(1, "pDestroy"), 0);
    player.setBool("isBienMat", true);
    EXPECT_EQ(run(3, "pDestroy"), 1);
}

TEST_F(ShippedMachine, NetworkedCharacterJumpsFromRunOnItsTrigger) {
    use("animations/network_character.json");
    player.setBool("isRun", true);
    run(0.1f);
    EXPECT_EQ(player.currentStateName(), "Base Layer.Run");
    // The transition uses the trigger up, so it reads false afterwards without being reset here.
    player.setTrigger("Jump");
    run(0.05f);
    EXPECT_TRUE(player.isName("Jump"));
    EXPECT_FALSE(player.getTrigger("Jump"));
    // isRun is still true, so the character lands back in Run and not in its idle state.
    player.setFloat("rbY", 0);
    run(1);
    EXPECT_TRUE(player.isName("Run"));
}

TEST_F(ShippedMachine, JumpAndRunCharacterFollowsGroundRunAndJump) {
    use("animations/jump_and_run_character.json");
    player.setBool("IsRunning", true);
    run(0.1f);
    EXPECT_TRUE(player.isName("Run"));
    player.setTrigger("IsJumping");
    // Trigger and ground flag change together before the next update, as they would at take-off.
    // Left in the air for a second, the machine goes on from Jump to Fall without further input.
    player.setBool("IsGrounded", false);
    run(0.05f);
    EXPECT_TRUE(player.isName("Jump"));
    run(1);
    EXPECT_TRUE(player.isName("Fall"));
    player.setBool("IsGrounded", true);
    // IsGrounded ends the fall; with IsRunning cleared in the same step, the machine settles in
    // Idle and not in Run.
    player.setBool("IsRunning", false);
    run(0.1f);
    EXPECT_TRUE(player.isName("Idle"));
}

}  // namespace
}  // namespace ef
