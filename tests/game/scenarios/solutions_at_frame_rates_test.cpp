/*
 * Plays each solution script against each display's frame timing, one test per pair of scene and
 * rates. The loop hands the same frame length first to the script player and then to the runtime,
 * until the runtime asks to quit or the time limit is reached; the level probe then judges the end
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "game/level/level_probe.h"
#include "tests/game/scenarios/content_level.h"
#include "tests/game/scenarios/frame_rates.h"
#include "tests/game/scenarios/shipped_solutions.h"

namespace ef::game::test {
namespace {

class SolutionAtFrameRateTest : public ContentLevelTest,
                                public ::testing::WithParamInterface<std::tuple<std::string, FrameRates>> {};

// Every shipped solution wins its level, without a death, on every display.
TEST_P(SolutionAtFrameRateTest, WinsWithoutADeath) {
    const auto& [scene, rates] = GetParam();
    InputManager::fire = false;  // as the executable starts
    start(scene, readSolution(scene));
    constexpr double kLongestRunSeconds = 180;
    double t = 0;
    // The limit counts simulated seconds, because the frame length may change from frame to frame;
    // at a steady 60 Hz it would be 10800 frames.
    for (long frame = 0; !runtime.quitRequested() && t < kLongestRunSeconds; ++frame) {
        const double dt = rates.frameSeconds(frame);
        player->beforeFrame(dt);
        runtime.frame(dt);
        t += dt;
    }
    EXPECT_TRUE(player->finished() && !player->failed()) << "the script played out";
    const LevelState state = probeLevel(runtime);
    EXPECT_TRUE(state.won && state.deaths == 0) << formatLevelState(state);
}

INSTANTIATE_TEST_SUITE_P(Displays, SolutionAtFrameRateTest,
                         ::testing::Combine(::testing::ValuesIn(shippedSolutions()),
                                            ::testing::ValuesIn(displayFrameRates())),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the hyphens of both parts are replaced after joining.
                             std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace ef::game::test
