/*
 * Checks which seed a start of the game gets and that the running game uses it. Two tests hand
 * chooseStartSeed a counter as its entropy source, so the result shows whether and how often it
 * drew; another uses the system source. The last runs a headless GameApp for one frame and finds
 * the seed in its log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/emberfrost/game_app.h"
#include "app/emberfrost/start_seed.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/frontend/progress_keys.h"

namespace ef::app {
namespace {

// The returned source keeps a reference to `next`, which must outlive it; reading `next`
// afterwards tells how many values were drawn.
EntropySource counting(std::uint64_t& next) {
    return [&next] { return next++; };
}

TEST(StartSeed, FlagThenScriptThenFixedDefaultForScriptsThenEntropy) {
    std::uint64_t next = 77;
    const EntropySource entropy = counting(next);
    InputScript seeded = parseInputScript("seed 5\n1 quit\n", "t");
    InputScript unseeded = parseInputScript("1 quit\n", "t");
    EXPECT_EQ(chooseStartSeed(9, &seeded, entropy).value, 9u);
    EXPECT_EQ(chooseStartSeed(std::nullopt, &seeded, entropy).value, 5u);
    EXPECT_EQ(chooseStartSeed(std::nullopt, &unseeded, entropy).value, Random::kDefaultSeed);
    EXPECT_EQ(next, 77u) << "scripts and --seed draw no entropy";
    // Without flag or script each call draws anew: 77, then 78.
    EXPECT_EQ(chooseStartSeed(std::nullopt, nullptr, entropy).value, 77u);
    EXPECT_EQ(chooseStartSeed(std::nullopt, nullptr, entropy).value, 78u);
}

// The first start draws the rating gate from the random source.
TEST(StartSeed, FirstStartsDrawEachRatingGateValue) {
    // The 32 starts get the seeds 1 to 32, so the outcome repeats from run to run.
    std::uint64_t next = 1;
    const EntropySource entropy = counting(next);
    std::set<int> gates;
    for (int start = 0; start < 32; ++start) {
        Random random(chooseStartSeed(std::nullopt, nullptr, entropy).value);
        gates.insert(game::progress::drawRatingGate(random));
    }
    EXPECT_EQ(gates, (std::set<int>{0, 1}));
}

TEST(StartSeed, SystemEntropyDiffersBetweenStarts) {
    Random first(chooseStartSeed(std::nullopt, nullptr, systemEntropy).value);
    Random second(chooseStartSeed(std::nullopt, nullptr, systemEntropy).value);
    EXPECT_NE(first.next(), second.next());
}

// The game process seeds from its entropy source, or from a replay's script.
TEST(StartSeed, GameSeedsFromItsEntropySourceUnlessAScriptPlays) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "start_seed_game";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "seeded.replay";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game opens it.
    std::ofstream(script) << "seed 31\n1 quit\n";
    struct Case {
        std::string replay;
        const char* logged;
    };
    for (const Case& c : {Case{"", "random seed 4242 (entropy)"}, Case{script.string(), "random seed 31 (script)"}}) {
        Options options;
        options.headless = true;
        options.frames = 1;
        options.dataDir = (dir / "data").string();
        options.replayFile = c.replay;
        // Capturing starts before GameApp is built, so a line logged by its constructor counts
        // too.
        log::Capture logs;
        EXPECT_EQ(GameApp(options, [] { return 4242ull; }).run(), 0);
        EXPECT_TRUE(logs.contains(c.logged)) << c.logged;
    }
}

}  // namespace
}  // namespace ef::app
