// Shortcuts that once won a level without its puzzle (shortcuts/NAME.replay, each
// script commented with what it tries) now end in a death and no win.
#include <gtest/gtest.h>

#include "game/level/level_probe.h"
#include "tests/game/scenarios/content_level.h"
#include "tests/game/scenarios/shipped_solutions.h"

namespace ef::game::test {
namespace {

const std::string kShortcuts = std::string(EF_TEST_DATA_DIR) + "/shortcuts";

class ShortcutTest : public ContentLevelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShortcutTest, EndsInADeath) {
    const std::string& scene = GetParam();
    InputManager::fire = false;  // as the executable starts
    start(scene, readFile(kShortcuts + "/" + scene + ".replay"));
    for (int frame = 0; frame < 60 * 120 && !player->finished(); ++frame) frames(1);
    EXPECT_TRUE(player->finished() && !player->failed()) << "the script played out";
    const LevelState state = probeLevel(runtime);
    EXPECT_TRUE(state.deaths > 0 && !state.won) << formatLevelState(state);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShortcutTest, ::testing::ValuesIn(scriptedScenes(kShortcuts)), sceneTestName);

}  // namespace
}  // namespace ef::game::test
