/*
 * Runs short input scripts on the level easy-01 and checks how conditions inside a script steer
 * it: an "until" that holds back later lines, an "expect" that stops the run, a wait that runs
 * out, and a condition that cannot be read. Each test starts the level with a script text, steps
 * frames, then reads the player's finished and failed flags and the last captured log line.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/scenarios/content_level.h"

namespace ef::game::test {
namespace {

using ScriptConditionsTest = ContentLevelTest;

constexpr const char* kWalkRight =
    "scene easy-01\n"
    "10 key down Tab\n"
    "14 key up Tab\n"
    "20 key down RightArrow\n";

// Lines after an "until" count from the frame its condition first holds.
TEST_F(ScriptConditionsTest, UntilHoldsTheLinesAfterItUntilItsConditionHolds) {
    InputManager::fire = false;
    start("easy-01", std::string(kWalkRight) +
                         "until fire x > 6\n"
                         "1 key up RightArrow\n"
                         "until fire grounded\n"
                         "30 probe\n");
    frames(400);
    EXPECT_FALSE(player->failed());
    EXPECT_TRUE(player->finished());
    EXPECT_GT(positionOf(*fire).x, 6.0f);
    EXPECT_LT(positionOf(*fire).x, 6.4f) << "let go on the frame the fire character passed x = 6";
    ASSERT_EQ(logs.lines().size() > 0, true);
    EXPECT_TRUE(logs.lines().back().message.find(", fire 6.") != std::string::npos) << logs.lines().back().message;
}

TEST_F(ScriptConditionsTest, ExpectationThatFailsEndsTheRun) {
    InputManager::fire = false;
    start("easy-01", std::string(kWalkRight) + "40 expect diamonds = 0\n100 key up RightArrow\n");
    frames(200);
    EXPECT_TRUE(player->failed());
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_FALSE(player->finished()) << "nothing after the failed line is fed";
    EXPECT_NE(logs.lines().back().message.find("line 5: expected \"diamonds = 0\"; scene easy-01 frame"),
              std::string::npos)
        << logs.lines().back().message;
}

TEST_F(ScriptConditionsTest, WaitThatNeverEndsFailsTheRun) {
    InputManager::fire = false;
    start("easy-01", "scene easy-01\nuntil fire x > 100\n1 key down RightArrow\n");
    // With the 60 s limit quoted in the message below this is 60 * 60 + 10 = 3610 frames; the ten
    // extra carry the run past the limit.
    frames(static_cast<int>(app::ScriptPlayer::kUntilLimitSeconds * 60) + 10);
    EXPECT_TRUE(player->failed());
    EXPECT_NE(logs.lines().back().message.find("line 2: waited 60 s for \"fire x > 100\""), std::string::npos);
}

TEST_F(ScriptConditionsTest, ScriptWithAnUnreadableConditionIsRefused) {
    try {
        start("easy-01", "scene easy-01\n5 key down Tab\nuntil fire z > 1\n");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // rfind from position 0 can match only at the very start, so the message must begin with
        // this text and may go on freely after it.
        EXPECT_EQ(std::string(e.what()).rfind("input script line 3: \"fire z > 1\"", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace ef::game::test
