// The menu's back key, sound switches, publisher pages, exit and
// cross-promotion panels.
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/item_more_game.h"
#include "game/frontend/promo_list.h"
#include "game/frontend/type3_control.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using MenuTest = FrontendTest;

// Escape goes down once and stays down for five frames. The first frame opens popExitGame, and a
// handler that acted on every held frame would quit on the second. The release gets a frame of its
// own so that the next press counts as a new one; that press, with the confirmation open, requests
// the quit.
TEST_F(MenuTest, TheBackKeyActsOncePerPress) {
    startMenu();
    key(Key::Escape, true);
    frames(5);
    EXPECT_TRUE(shown("popExitGame"));
    EXPECT_FALSE(runtime->quitRequested()) << "held, the key acted once";
    key(Key::Escape, false);
    frame();
    key(Key::Escape, true);
    frame();
    EXPECT_TRUE(runtime->quitRequested()) << "with only the exit confirmation open";
}

// One press of back has to undo two clicks, since btnPlay and playEasyMode lead through popSLM to
// popUpSLEasy. The main screen's Bg is off while the level popup is up and must be on again
// afterwards, and the same press must not also open popExitGame.
TEST_F(MenuTest, TheBackKeyClosesWhatThePlayButtonOpened) {
    buttonStartGame& m = startMenu();
    const auto back = [&] {
        key(Key::Escape, true);
        frame();
        key(Key::Escape, false);
        frame();
    };
    click("btnPlay");
    click("playEasyMode");
    EXPECT_FALSE(m.Bg);
    back();
    EXPECT_TRUE(m.Bg);
    for (const char* name : {"popSLM", "popUpSLEasy", "popExitGame"}) EXPECT_FALSE(shown(name)) << name;

    // The star popup of the rate button is no play popup: back asks to exit.
    click("Rate");
    // popRate must stay open under the exit confirmation. noExit then closes only the question,
    // without a quit request.
    back();
    EXPECT_TRUE(shown("popRate"));
    EXPECT_TRUE(shown("popExitGame"));
    click("noExit");
    EXPECT_FALSE(shown("popExitGame"));
    EXPECT_FALSE(runtime->quitRequested());
}

// The whole way from the main screen to a level is made with arrows and Return. An arrow moves the
// selection and Return presses what is selected, so each step checks the selected name before it
// relies on it. Easy level 1 has build index 2, which is what must reach NextSceneIndex before the
// loading screen appears.
TEST_F(MenuTest, TheKeyboardReachesEasyLevelOne) {
    startMenu();
    const auto press = [&](Key k) {
        key(k, true);
        frame();
        key(k, false);
        frame();
    };
    // With nothing selected this gives an empty name, so a failed move shows up as a mismatch and
    // not as a null dereference.
    const auto selected = [&] { return ui->selectedObject() ? ui->selectedObject()->name() : std::string(); };
    press(Key::DownArrow);
    EXPECT_EQ(selected(), "btnPlay");
    press(Key::Return);
    ASSERT_TRUE(shown("popSLM"));
    press(Key::UpArrow);
    EXPECT_EQ(selected(), "playEasyMode") << "only controls in front are reached";
    press(Key::Return);
    ASSERT_TRUE(shown("popUpSLEasy"));
    press(Key::LeftArrow);
    EXPECT_EQ(selected(), "lv1");
    press(Key::Return);
    EXPECT_EQ(Constant::Data::NextSceneIndex, 2);
    EXPECT_EQ(scene(), "LoadingScene");
}

// The pause is held by the runtime's AudioSystem and not by the menu. The second startMenu()
// therefore has to pick its button from that state: btnOffS while paused, btnOnS otherwise.
TEST_F(MenuTest, TheSoundButtonPausesAllOutputForTheProcess) {
    startMenu();
    click("btnOnS");
    EXPECT_TRUE(runtime->system<AudioSystem>()->paused());
    EXPECT_FALSE(shown("btnOnS"));
    startMenu();
    EXPECT_TRUE(shown("btnOffS")) << "a later menu shows the pause";
    EXPECT_FALSE(shown("btnOnS"));
    click("btnOffS");
    EXPECT_FALSE(runtime->system<AudioSystem>()->paused());
    EXPECT_TRUE(shown("btnOnS"));
}

// This switch is separate from the pause of all output: AudioControl::enbaleSound decides whether
// named sounds start. While it is off, OpenSound() plays nothing and a new menu starts no music,
// yet StopSound() must still get through, or a sound already running could not be ended.
TEST_F(MenuTest, TheMusicSwitchSilencesNamedSoundsWhileStoppingStillWorks) {
    runtime->createObject("AudioControl").addComponent<AudioControl>();
    startMenu();
    EXPECT_EQ(audio->plays("music"), 1) << "the menu's music is a named sound";
    // The control is looked up on every call, so after the second startMenu() the look is read
    // from the current menu.
    const auto look = [&] { return control("ClickSound")->getComponent<UiImage>()->look().path; };
    EXPECT_EQ(look(), "looks/menu-icon-music-on.json");

    click("ClickSound");
    EXPECT_FALSE(AudioControl::enbaleSound);
    EXPECT_EQ(audio->stops(""), 1) << "everything named stops";
    EXPECT_EQ(look(), "looks/menu-icon-music-off.json");
    AudioControl& sound = *AudioControl::Instance;
    sound.OpenSound("click");
    startMenu();
    // The play counts run on through the whole test: "click" is still 0 because the switch is off,
    // and "music" is still 1 from the first menu start, so the second start added none.
    EXPECT_EQ(audio->plays("click"), 0);
    EXPECT_EQ(audio->plays("music"), 1);
    EXPECT_EQ(look(), "looks/menu-icon-music-off.json");
    sound.StopSound("music");
    EXPECT_GE(audio->stops("music"), 1);

    click("ClickSound");
    EXPECT_TRUE(AudioControl::enbaleSound);
    EXPECT_TRUE(logs.contains("theem dong mo am thanh bg vao"));
    sound.OpenSound("click");
    EXPECT_EQ(audio->plays("click"), 1);
}

// The framework object has to exist before the menu starts, because the buttons reach the
// publisher through it. Each button is judged by the log line its host call leaves behind.
TEST_F(MenuTest, PageButtonsReachThePublisherFramework) {
    Object& framework = runtime->createObject("Game Framework");
    framework.addComponent<GameEntry>()->skipStartupCheck();
    startMenu();
    for (auto [button, call] : {std::pair{"OnClickMoreWonderful", "MoreWonderful"}, {"OnClickConnect", "ShowContact"},
                                {"OnClickPolicy", "PrivacyPolicy"}}) {
        click(button);
        bool called = false;
        // Lines from earlier rounds are still in the log, so the search is for this button's own
        // call. rfind with position 0 accepts only a line that begins with the text, and the space
        // after the call name rejects longer names with the same beginning.
        for (const log::Line& l : logs.lines())
            called = called || l.message.rfind(std::string("desktop host call ") + call + " ", 0) == 0;
        EXPECT_TRUE(called) << button;
    }
    EXPECT_FALSE(shown("LoadingPanel")) << "the menu hides the framework's panels";
}

// The confirmation is switched on directly, so this test depends on yesExit alone and not on the
// back key.
TEST_F(MenuTest, TheExitConfirmationQuits) {
    buttonStartGame& m = startMenu();
    m.popExitGame->setActive(true);
    frame();
    click("yesExit");
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(MenuTest, TheMainScreenOpensTheOnlineFrontEnds) {
    // The online scenes need the online components; empty scenes stand in for them.
    std::vector<SceneEntry> list = runtime->scenes().entries();
    // Only the file name is cleared. The entries keep their build indices, so the buttons still
    // find scenes 54 and 57.
    for (SceneEntry& e : list)
        if (e.buildIndex == 54 || e.buildIndex == 57) e.file.clear();
    runtime->scenes().setSceneList(list);
    struct Case {
        const char* button;
        int index;
    };
    // Each click leaves the menu, so every round starts a new one.
    for (Case c : {Case{"btnLobby", 54}, {"btnQuickMatch", 57}}) {
        startMenu();
        click(c.button);
        EXPECT_EQ(sceneIndex(), c.index) << c.button;
    }
}

// Each entry counts together with one gap, and 80 is added at the end: three entries of 120 with
// gaps of 20 give 3 * (120 + 20) + 80 = 500, one gives 220 and none leaves 80. Only the scrolling
// axis gets a length; the other stays 0.
TEST(PromoContentSize, EntriesAndGapsPlusAMargin) {
    struct Case {
        UiAxis axis;
        int count;
        Vec2 expected;
    };
    for (Case c : {Case{UiAxis::Vertical, 3, {0, 500}}, {UiAxis::Vertical, 0, {0, 80}},
                   {UiAxis::Horizontal, 3, {500, 0}}, {UiAxis::Horizontal, 1, {220, 0}}})
        EXPECT_EQ(promoContentSize(c.axis, c.count, {120, 120}, {20, 20}), c.expected) << c.count;
}

// Two lists must hold all five entries, one running down and one across, so the same length of 656
// stands in y for the first and in x for the second. The single panel holds just one entry, chosen
// by its index a.
TEST_F(MenuTest, ThePanelsFillWithTheirEntries) {
    buttonStartGame& m = startMenu();
    // The row and the single panel start with their popups.
    m.popSLM->setActive(true);
    m.popExitGame->setActive(true);
    frame();
    for (const char* content : {"MoreGamesContent", "MoreGamesRowContent"}) {
        const Object* o = runtime->find(content);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform().childCount(), 5u) << content;
        for (const Transform* item : o->transform().children()) EXPECT_NE(item->object().getComponent<itemMoreGame>(), nullptr);
    }
    EXPECT_EQ(runtime->find("MoreGamesContent")->getComponent<UiRect>()->size(), (Vec2{0, 656}));
    EXPECT_EQ(runtime->find("MoreGamesRowContent")->getComponent<UiRect>()->size(), (Vec2{656, 0}));

    const auto* single = runtime->findComponent<Type3Control>();
    ASSERT_EQ(single->object().transform().childCount(), 1u);
    // The test does not fix which entry is chosen, only that a lies in 0 to 4. These are ASSERTs
    // because a indexes ObjProfile below.
    ASSERT_GE(single->a, 0);
    ASSERT_LT(single->a, 5);
    const auto* icon = single->object().transform().child(0)->object().getComponent<UiImage>();
    EXPECT_EQ(icon->look(), single->ObjProfile[static_cast<std::size_t>(single->a)]->_sprite);
    runtime->findComponent<Type3Control>()->Close();
    EXPECT_TRUE(runtime->quitRequested());
}

}  // namespace
}  // namespace ef::game::test
