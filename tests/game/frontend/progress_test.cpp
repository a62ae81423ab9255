// Progress keys as the menu creates and reads them, and what they unlock.
#include <cstdio>
#include <set>

#include "game/core/progress.h"
#include "game/scene_numbers.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using ProgressTest = FrontendTest;

// Counts the entries whose button is active and whose lock is not. An open entry must sit at the
// position equal to the number found so far: with 0, 1 and 3 open, the third has i = 3 but open =
// 2, and the check fails. Both lists are read with the same index, so locks must be at least as
// long as buttons.
int openEntries(const std::vector<ObjectRef>& locks, const std::vector<ObjectRef>& buttons) {
    int open = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool unlocked = buttons[i]->activeSelf() && !locks[i]->activeSelf();
        if (!unlocked) continue;
        EXPECT_EQ(static_cast<int>(i), open) << "entries open from the first one on, without gaps";
        ++open;
    }
    return open;
}

// The rating gate is drawn at random, so either value passes here. The lists hold 19 and 29
// buttons for series of 20 and 30 levels, because the first level of each has a button of its own,
// lv1 and lv1Normal, outside the list.
TEST_F(ProgressTest, FirstStartWritesAndSavesTheKeysOnce) {
    buttonStartGame& m = startMenu();
    for (auto [key, value] : {std::pair{"saveEasyModeScence", 1}, {"saveNormalModeScence", 100},
                              {"OpenNormalMode", 0}, {"itemSkip", 3}})
        EXPECT_EQ(savedInt(key), value) << key;
    const int gate = savedInt("rateOpenMap");
    EXPECT_TRUE(gate == 0 || gate == 1) << gate;
    EXPECT_EQ(openEntries(m.clockE, m.buttonLVE), 0);
    EXPECT_EQ(openEntries(m.clock, m.buttonLV), 0);
    ASSERT_EQ(m.buttonLVE.size(), 19u);
    ASSERT_EQ(m.buttonLV.size(), 29u);

    // The closed normal series shows its notice.
    click("btnPlay");
    click("playNormalMode");
    EXPECT_TRUE(shown("popOpenNor"));
    EXPECT_FALSE(shown("popUpSLNormal"));
}

// A stored gate, 0 or 1, must survive a menu start whatever the random seed, or a player who had
// lifted it could meet it again.
TEST_F(ProgressTest, TheRatingGateIsDrawnOnlyWhenAbsent) {
    for (int stored : {0, 1})
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            prefs->setInt("rateOpenMap", stored);
            runtime->random().setSeed(seed);
            startMenu();
            EXPECT_EQ(prefs->getInt("rateOpenMap"), stored) << "seed " << seed;
        }
    // Drawn anew, both values turn up.
    std::set<int> drawn;
    // The seed is set before startMenu(), since the draw happens there. Fixed seeds make the
    // outcome the same on every run, and sixteen of them are enough for both values to appear.
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        prefs->deleteKey("rateOpenMap");
        runtime->random().setSeed(seed);
        startMenu();
        drawn.insert(savedInt("rateOpenMap"));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

// The easy value opens one button fewer than its number, up to the 19 there are: 8 opens 7 and 25
// opens 19. The normal value opens its number less 101: 102 opens 1, 110 opens 9 and 121 opens 20,
// while the starting value 100 opens none.
TEST_F(ProgressTest, StoredValuesUnlockTheirEntries) {
    struct Case {
        int easy, normal, openEasy, openNormal;
    };
    for (Case c : {Case{1, 100, 0, 0}, Case{2, 102, 1, 1}, Case{8, 110, 7, 9}, Case{25, 121, 19, 20}}) {
        prefs->setInt("saveEasyModeScence", c.easy);
        prefs->setInt("saveNormalModeScence", c.normal);
        buttonStartGame& m = startMenu();
        EXPECT_EQ(openEntries(m.clockE, m.buttonLVE), c.openEasy) << "easy " << c.easy;
        EXPECT_EQ(openEntries(m.clock, m.buttonLV), c.openNormal) << "normal " << c.normal;
    }
}

// Recording the win only raises the easy value to 21. OpenNormalMode stays 0 until a menu start
// reads that value and sets it, so a second startMenu() is needed before the normal popup can
// open.
TEST_F(ProgressTest, WinningEasyTwentyOpensTheNormalSeriesAtTheNextMenuStart) {
    startMenu();
    ASSERT_TRUE(progress::recordWin(scenes::easyBuildIndex(20)));
    EXPECT_EQ(savedInt("saveEasyModeScence"), 21);
    EXPECT_EQ(savedInt("OpenNormalMode"), 0);

    startMenu();
    EXPECT_EQ(savedInt("OpenNormalMode"), 1);
    click("btnPlay");
    click("playNormalMode");
    EXPECT_TRUE(shown("popUpSLNormal"));
    EXPECT_FALSE(shown("popOpenNor"));
    EXPECT_FALSE(shown("popSLM"));
}

// Easy level n has build index n + 1 and normal level n has n + 21. As the lists begin with level
// 2, buttonLVE[i] leads to i + 3 and buttonLV[i] to i + 23: buttonLVE[9] to 12, buttonLV[19] to
// 42.
TEST_F(ProgressTest, LevelButtonsCarryTheirBuildIndex) {
    prefs->setInt("saveEasyModeScence", 21);
    // 121 opens twenty normal buttons, so buttonLV[19] is the last one that can be clicked. The
    // gate is set to 0 below because buttonLVE[9], easy level 11, would otherwise open the rating
    // popup.
    prefs->setInt("saveNormalModeScence", 121);
    prefs->setInt("rateOpenMap", 0);
    shipLevels({3, 21, 22, 23, 42});
    struct Case {
        const char* button;
        bool normal;
        int page, buildIndex;
    };
    for (Case c : {Case{"lv1", false, 1, 2}, {"buttonLVE[0]", false, 1, 3}, {"buttonLVE[9]", false, 2, 12},
                   {"buttonLVE[18]", false, 2, 21}, {"lv1Normal", true, 1, 22}, {"buttonLV[0]", true, 1, 23},
                   {"buttonLV[19]", true, 3, 42}}) {
        buttonStartGame& m = startMenu();
        (c.normal ? m.popUpSLNormal : m.popUpSLEasy)->setActive(true);
        (c.normal ? m.index : m.indexEasy) = c.page;
        frame();
        click(c.button);
        EXPECT_EQ(Constant::Data::NextSceneIndex, c.buildIndex) << c.button;
        EXPECT_EQ(scene(), "LoadingScene") << c.button;
    }
}

// Both series are shipped whole, in order: every build index from easy level 1 to
// normal level 30 is a level, named by its series and number, so Next and the grids
// never meet a missing level.
TEST(LevelSeries, EveryBuildIndexOfBothSeriesIsItsLevel) {
    Runtime runtime;
    runtime.scenes().loadSceneList(EF_CONTENT_DIR);
    for (int index = scenes::kEasyFirstIndex; index <= scenes::kLastLevelIndex; ++index) {
        const SceneEntry* e = runtime.scenes().findEntry(index);
        ASSERT_NE(e, nullptr) << "no level at build index " << index;
        const bool easy = index < scenes::kNormalFirstIndex;
        // Subtracting the index of a level 0 gives a number that starts at 1 in both series: build
        // index 2 becomes "easy-01", 22 becomes "normal-01" and 51 becomes "normal-30".
        const int level = easy ? index - scenes::easyBuildIndex(0) : index - scenes::normalBuildIndex(0);
        char name[16];
        std::snprintf(name, sizeof name, "%s-%02d", easy ? "easy" : "normal", level);
        EXPECT_EQ(e->name, name) << "build index " << index;
    }
}

}  // namespace
}  // namespace ef::game::test
