// The level grids: won levels marked with their records, a press on a lock
// answered, and levels that are not shipped yet announced instead of loaded.
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/level_records.h"
#include "game/frontend/level_tile.h"
#include "game/frontend/locked_tile.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using LevelGridTest = FrontendTest;

TEST_F(LevelGridTest, WonLevelsAreMarkedWithTheirRecords) {
    // The fixture lists only build indices 2, 11 and 12 as easy levels. With 3 to 5 added, all
    // four tiles checked below have a scene, whose name is the key of its records.
    shipLevels({3, 4, 5});
    prefs->setInt("saveEasyModeScence", 4);  // easy levels 1 to 3 won
    prefs->setInt(records::bestTimeKey("level2"), 18233);
    prefs->setInt(records::fewestDeathsKey("level2"), 0);
    prefs->setInt(records::bestTimeKey("level4"), 61050);  // a win kept by the records alone
    prefs->setInt(records::fewestDeathsKey("level4"), 2);
    struct Case {
        const char* tile;
        bool won;
        const char* zh;
        const char* en;
    };
    // Easy level n has build index n + 1, and buttonLVE[i] is level i + 2. So lv1 reads the
    // records of level2 and buttonLVE[1] those of level4, while buttonLVE[2] is level 4, reached
    // but not won.
    const Case cases[] = {
        {"lv1", true, "0:18.2\n死亡 0", "0:18.2\ndeaths 0"},
        {"buttonLVE[0]", true, "", ""},  // won by the saved progress, from before the records
        {"buttonLVE[1]", true, "1:01.0\n死亡 2", "1:01.0\ndeaths 2"},
        {"buttonLVE[2]", false, "", ""},
    };
    for (const char* language : {"zh", "en"}) {
        // The language is set before the menu scene is loaded again, so each round builds its
        // tiles' texts in that language.
        strings.setLanguage(language);
        startMenu();
        click("btnPlay");
        click("playEasyMode");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.tile);
            const Object* tile = runtime->find(std::string("popUpSLEasy/khung/selectEasylv1tolv10/") + c.tile);
            ASSERT_TRUE(tile && tile->activeInHierarchy());
            const LevelTile* t = tile->getComponent<LevelTile>();
            ASSERT_TRUE(t);
            EXPECT_EQ(t->wonMark->activeSelf(), c.won);
            EXPECT_EQ(t->record->text(), std::string(language) == "zh" ? c.zh : c.en);
        }
    }
}

TEST_F(LevelGridTest, APressOnALockShakesItAndSounds) {
    buttonStartGame& m = startMenu();
    m.btnPlay();
    m.playEasyMode();
    frame();
    Object& lock = *m.clockE[3].get();
    LockedTile& locked = *lock.getComponent<LockedTile>();
    UiRect& rect = *lock.getComponent<UiRect>();
    const Vec2 rest = rect.position();
    // Clicking through ui leaves the frame count to the test, as click would run one itself. Four
    // frames are about 0.07 s, in the middle of the shake; thirty more bring it to about 0.57 s,
    // after its end.
    ui->clickObject(lock, 1);
    frames(4);
    EXPECT_TRUE(locked.shaking());
    EXPECT_NE(rect.position().x, rest.x);
    EXPECT_EQ(rect.position().y, rest.y);
    EXPECT_EQ(audio->plays("sounds/locked.json"), 1);
    frames(30);
    EXPECT_FALSE(locked.shaking());
    EXPECT_EQ(rect.position().x, rest.x) << "back where it was";
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0) << "nothing loads";
    // The offset is zero at both ends of the shake, so the lock neither jumps when it starts nor
    // when it stops.
    EXPECT_EQ(LockedTile::offsetAt(0), 0);
    EXPECT_EQ(LockedTile::offsetAt(LockedTile::kShakeSeconds), 0);
}

TEST_F(LevelGridTest, ALevelNotShippedShowsComingSoonInsteadOfLoading) {
    prefs->setInt("saveEasyModeScence", 21);
    prefs->setInt("saveNormalModeScence", 121);
    prefs->setInt("rateOpenMap", 1);
    struct Case {
        const char* button;
        bool normal;
        int page;
        const char* opens;  // the pop-up shown; null: the level loads
    };
    // Build index 8 is not in the scene list, so buttonLVE[5] announces the level. buttonLVE[9] is
    // level 11 with build index 12, which is listed, so its pop-up can only come from the rating
    // gate. The first easy level, build index 2, is listed and loads.
    const Case cases[] = {
        {"buttonLVE[5]", false, 1, "popCommingSoon"},  // easy level 7 (build index 8)
        {"lv1Normal", true, 1, "popCommingSoon"},
        {"buttonLVE[9]", false, 2, "popRate2"},  // the rating gate comes first
        {"lv1", false, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // NextSceneIndex is static and outlives a menu reload, so it is cleared for each case; the
        // check for 0 below then proves that this press requested no load.
        Constant::Data::NextSceneIndex = 0;
        // Loading the menu again also drops the pop-ups and the page left by the case before.
        buttonStartGame& m = startMenu();
        (c.normal ? m.popUpSLNormal : m.popUpSLEasy)->setActive(true);
        (c.normal ? m.index : m.indexEasy) = c.page;
        // The chosen page gets a frame to take effect before the press, since click fails when it
        // finds no active control of that name.
        frame();
        click(c.button);
        frame();
        if (c.opens) {
            EXPECT_TRUE(shown(c.opens));
            EXPECT_EQ(Constant::Data::NextSceneIndex, 0);
            EXPECT_EQ(scene(), "MainMenu");
        } else {
            EXPECT_EQ(scene(), "LoadingScene");
        }
    }
}

}  // namespace
}  // namespace ef::game::test
