// A damaged progress file, moved aside when the store was read, is told on the
// notice board once, in the player's language.
#include <fstream>

#include "engine/ui/ui_text.h"
#include "game/core/notice_board.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using ProgressNoticeTest = FrontendTest;

// Each language gets a full round: damaged file, new store, new board, menu start, notice, OK,
// second menu start without a notice.
TEST_F(ProgressNoticeTest, ADamagedSaveIsToldOnceInThePlayersLanguage) {
    for (const auto& [language, text] : {std::pair{"zh", "保存的进度已损坏，已被移到一旁单独保留。"},
                                         std::pair{"en", "Saved progress was damaged and has been set aside."}}) {
        SCOPED_TRACE(language);
        // The stored 1.5 is no whole number, which makes the file count as damaged. The temporary
        // stream closes at the end of this statement, so the text is on disk before the PrefStore
        // reads it.
        std::ofstream(folder / "prefs.json") << R"({"saveEasyModeScence": 1.5})";
        prefs = std::make_unique<PrefStore>(folder / "prefs.json");
        // The assignment above destroyed the previous store, so the current one has to be set
        // again.
        PrefStore::setCurrent(prefs.get());
        ASSERT_FALSE(prefs->movedAsideTo().empty());
        EXPECT_TRUE(std::filesystem::exists(prefs->movedAsideTo()));
        strings.setLanguage(language);
        NoticeBoard& board = NoticeBoard::create(*runtime);
        startMenu();
        frame();
        ASSERT_EQ(board.shown(), NoticeBoard::kDamagedKey);
        EXPECT_EQ(runtime->find(std::string(NoticeBoard::kPanelName) + "/backdrop/khung/message")->getComponent<UiText>()->text(),
                  text);
        click(NoticeBoard::kOkButtonName);
        startMenu();
        frame();
        EXPECT_EQ(board.shown(), "") << "told once";
        EXPECT_EQ(savedInt("saveEasyModeScence"), 1) << "the menu starts the progress afresh";
        // The next round creates its own board, so this one goes first, with a frame to complete
        // the removal.
        runtime->destroy(board.object());
        frame();
    }
}

}  // namespace
}  // namespace ef::game::test
