/*
 * Checks compileLevelCondition from two sides. A parameterized suite compiles each text, applies
 * the result to one fixed LevelState and compares the boolean; a plain test feeds texts that must
 * make compilation throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/level/level_condition.h"

namespace ef::game {
namespace {

LevelState sample() {
    LevelState s;
    s.inLevel = true;
    s.diamondsLeft = 2;
    // With x at 12.75, "fire x > 12.5" holds and "fire x <= 12.5" does not.
    s.fire = {true, {12.75f, -3}, true, false, false};
    s.ice = {true, {4, -7.5f}, false, false, true};
    // Makes ice the active character, so "active x = 4" reads its x and plain "grounded" reads its
    // false flag.
    s.fireActive = false;
    return s;
}

struct ConditionCase {
    const char* text;
    bool holds;
};

class LevelConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(LevelConditionTest, ReadsTheStateItNames) {
    EXPECT_EQ(compileLevelCondition(GetParam().text)(sample()), GetParam().holds) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, LevelConditionTest,
    ::testing::Values(ConditionCase{"fire x > 12.5", true}, ConditionCase{"fire x <= 12.5", false},
                      ConditionCase{"ice y < -7", true}, ConditionCase{"active x = 4", true},
                      ConditionCase{"diamonds = 0", false}, ConditionCase{"diamonds != 0", true},
                      ConditionCase{"deaths >= 0", true}, ConditionCase{"fire grounded", true},
                      ConditionCase{"grounded", false} /* the ice character has the input */,
                      ConditionCase{"ice door", true}, ConditionCase{"not fire dead", true},
                      ConditionCase{"won", false}, ConditionCase{"not won", true}));

TEST(LevelCondition, RefusesWhatItCannotRead) {
    // No state is applied here, so the exception has to come from compilation itself.
    for (const char* text : {"", "fire z > 1", "fire x >", "fire x > far", "water grounded", "diamonds", "not"}) {
        EXPECT_THROW(compileLevelCondition(text), std::invalid_argument) << "\"" << text << "\"";
    }
}

}  // namespace
}  // namespace ef::game
