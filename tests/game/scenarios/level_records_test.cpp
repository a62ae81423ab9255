// Easy level 1 won by its solution: the victory pop-up shows this attempt's
// time and the level's records, which the store keeps under keys of their own;
// a save that fails is told on the notice board.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/ui/ui_text.h"
#include "game/core/level_records.h"
#include "game/core/notice_board.h"
#include "tests/game/scenarios/content_level.h"

namespace ef::game::test {
namespace {

// The solution's time from the level's first frame to the win, within a frame
// (the first frame of a level that loads again falls elsewhere in the physics step).
constexpr int kSolutionMs = 15250, kFrameMs = 17;

class LevelRecordsTest : public ContentLevelTest {
protected:
    // Plays the solution up to the victory pop-up, without its quit line, so
    // that the level can be played again.
    void win() {
        InputManager::fire = false;
        std::ifstream in(std::string(EF_CONTENT_DIR) + "/solutions/easy-01.replay");
        std::string script, line;
        while (std::getline(in, line))
            if (line.find(" quit") == std::string::npos) script += line + "\n";
        start("easy-01", script);
        frames(1150);
    }
    static std::string textOf(const Ref<UiText>& t) { return t ? t->text() : "(no text)"; }
};

TEST_F(LevelRecordsTest, TheVictoryShowsThisAttemptAndTheRecords) {
    struct Case {
        const char* language;
        int storedMs, storedDeaths;  // -1: none stored
        const char* time;
        const char* best;
        int bestMs, fewestDeaths;  // bestMs -1: this attempt's
    };
    const Case cases[] = {
        {"zh", -1, -1, "本次用时 0:15.2  新纪录！", "最佳用时 0:15.2 · 最少死亡 0 次", -1, 0},
        {"en", -1, -1, "This time 0:15.2  New best!", "Best time 0:15.2 · fewest deaths 0", -1, 0},
        {"en", 10000, 3, "This time 0:15.2", "Best time 0:10.0 · fewest deaths 0", 10000, 0},
        {"zh", 20000, 0, "本次用时 0:15.2  新纪录！", "最佳用时 0:15.2 · 最少死亡 0 次", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.storedMs));
        prefs = PrefStore();
        prefs.setInt("saveEasyModeScence", 1);
        if (c.storedMs >= 0) prefs.setInt(records::bestTimeKey("easy-01"), c.storedMs);
        if (c.storedDeaths >= 0) prefs.setInt(records::fewestDeathsKey("easy-01"), c.storedDeaths);
        strings.setLanguage(c.language);
        win();
        const InputManager& level = *InputManager::manager;
        ASSERT_TRUE(level.popVic->activeInHierarchy());
        EXPECT_EQ(textOf(level.txtTime), c.time);
        EXPECT_EQ(textOf(level.txtBest), c.best);
        if (c.bestMs < 0) EXPECT_NEAR(prefs.getInt("best.easy-01.timeMs", -1), kSolutionMs, kFrameMs);
        else EXPECT_EQ(prefs.getInt("best.easy-01.timeMs", -1), c.bestMs);
        EXPECT_EQ(prefs.getInt("best.easy-01.deaths", -1), c.fewestDeaths);
        EXPECT_EQ(prefs.getInt("saveEasyModeScence"), 2) << "the saved progress goes on as before";
    }
}

TEST_F(LevelRecordsTest, AWinTheSavedProgressLeavesOutStillKeepsTheRecords) {
    win();  // a store the menu never set up: no victory pop-up, no saved win
    EXPECT_FALSE(InputManager::manager->popVic->activeInHierarchy());
    EXPECT_FALSE(prefs.hasKey("saveEasyModeScence"));
    EXPECT_NEAR(records::recordOf("easy-01").bestMs, kSolutionMs, kFrameMs);
}

TEST_F(LevelRecordsTest, AFailedSaveIsToldOnTheNoticeBoard) {
    const auto folder = std::filesystem::temp_directory_path() / ("ef-records-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The save's temporary file cannot be made: a folder that is not empty stands in its place.
    std::filesystem::create_directories(folder / "prefs.json.tmp");
    std::ofstream(folder / "prefs.json.tmp" / "keep") << "x";
    PrefStore store(folder / "prefs.json");
    store.setInt("saveEasyModeScence", 1);
    PrefStore::setCurrent(&store);
    NoticeBoard& board = NoticeBoard::create(runtime);
    for (const char* language : {"zh", "en"}) {
        strings.setLanguage(language);
        win();
        ASSERT_EQ(board.shown(), NoticeBoard::kSaveFailedKey) << language;
        const Object* message = runtime.find(std::string(NoticeBoard::kPanelName) + "/backdrop/khung/message");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->getComponent<UiText>()->text(), strings.text(NoticeBoard::kSaveFailedKey));
        EXPECT_EQ(textOf(InputManager::manager->txtTime).rfind(strings.format("level.attemptTime", {{"time", "0:15.2"}}), 0), 0u)
            << "the attempt is shown all the same";
        ui->clickObject(*runtime.find(NoticeBoard::kOkButtonName), 1);
        frames(1);
        EXPECT_EQ(board.shown(), "");
        EXPECT_FALSE(board.panel()->activeSelf()) << "closed";
    }
    PrefStore::setCurrent(&prefs);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ef::game::test
