/*
 * Drives the level controller through a small built level and checks swapping, pausing, winning
 * and leaving. build() makes the scene, then a test presses keys or buttons or sets a door flag,
 * steps frames and reads pop-ups, stored progress, the time scale and the log. Most effects appear
 * only in a later frame, so the number of frames stepped is part of what is checked. Progress
 * values and statics such as InputManager::fire must be set before the step that reads them.
 */
#include <gtest/gtest.h>

#include "game/core/notice_board.h"
#include "game/core/progress.h"
#include "game/publisher/constant.h"
#include "tests/game/scenarios/level_scene.h"

namespace ef::game::test {
namespace {

class LevelControllerTest : public LevelSceneTest {};

// The controller's picture and the arrow over the character both follow the static flag, and one
// frame is enough for them to change sides.
TEST_F(LevelControllerTest, MarkersShowWhoHasTheInput) {
    InputManager::fire = false;
    build();
    frames(1);
    EXPECT_TRUE(shown(controller->ImaBlue));
    EXPECT_FALSE(shown(controller->ImaRed));
    EXPECT_TRUE(shown(ice->arrow));
    EXPECT_FALSE(shown(fire->arrow));
    InputManager::fire = true;
    frames(1);
    EXPECT_TRUE(shown(controller->ImaRed));
    EXPECT_TRUE(shown(fire->arrow));
    EXPECT_FALSE(shown(ice->arrow));
}

// A swap needs the button in Held and an armed latch. The swap clears the latch, and only a frame
// in None arms it again. A second press right after the Released frame therefore does nothing,
// while the third press, after a full frame in None, swaps in its second frame, the eleventh step.
TEST_F(LevelControllerTest, SwapHappensOncePerPressInItsSecondFrame) {
    build();
    std::vector<bool> seen;
    auto step = [&] {
        frames(1);
        seen.push_back(InputManager::fire);
    };
    swapButton->PressDown();
    step();  // PressedDown
    step();  // Held: swap
    step();
    step();  // still held: no second swap
    swapButton->Release();
    step();  // Released: the latch stays cleared
    swapButton->PressDown();
    step();
    step();  // no frame in None yet: no swap
    swapButton->Release();
    step();
    step();  // None: re-armed
    swapButton->PressDown();
    step();
    step();  // swap
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false, true}));
}

// Five frames of holding are more than the two a swap needs, so the flag staying true shows that
// the swap was refused because the other character is inactive.
TEST_F(LevelControllerTest, NoSwapOnceACharacterWentThroughTheDoor) {
    build();
    ice->object().setActive(false);  // as pVic leaves it
    swapButton->PressDown();
    frames(5);
    EXPECT_TRUE(InputManager::fire);
}

TEST_F(LevelControllerTest, EscapePausesUnlessAnotherPopUpIsUpAndNeverResumes) {
    build();
    keys().pressKey(Key::Escape);
    frames(1);
    EXPECT_TRUE(shown(controller->popPause));
    EXPECT_EQ(runtime.time().timeScale(), 0);
    keys().releaseKey(Key::Escape);
    // The key is released and pressed again, so this is a second press and not the first one still
    // held. It is not released afterwards, so Escape is still down when popRemoveAds comes up
    // below.
    keys().pressKey(Key::Escape);
    frames(2);
    EXPECT_TRUE(shown(controller->popPause)) << "Escape does not close the pause";
    controller->btnResume();
    EXPECT_FALSE(shown(controller->popPause));
    EXPECT_EQ(runtime.time().timeScale(), 1);

    controller->popRemoveAds->setActive(true);
    frames(2);
    EXPECT_FALSE(shown(controller->popPause)) << "Escape is ignored under popRemoveAds";
    controller->btnPause();
    EXPECT_TRUE(shown(controller->popPause)) << "the pause button is not";
    EXPECT_EQ(runtime.time().timeScale(), 0);
}

// Keys and controls held while the pause pop-up is up steer nobody: no jump waits for the resume.
TEST_F(LevelControllerTest, NothingSteersACharacterUnderAPopUp) {
    build();
    InputManager::fire = true;
    // The characters need time to land. Without ground under it the character could not jump
    // anyway, and the test would prove nothing.
    frames(30);
    ASSERT_TRUE(fire->ground);
    controller->btnPause();
    keys().pressKey(Key::UpArrow);
    keys().pressKey(Key::RightArrow);
    frames(10);
    keys().releaseKey(Key::UpArrow);
    keys().releaseKey(Key::RightArrow);
    // The second half repeats the attempt with the on-screen jump button, which reaches the
    // character by another way than the keys.
    auto& jump = button("btnW");
    fire->btnW = &jump;
    jump.PressDown();
    frames(10);
    jump.Release();
    frames(2);
    // Taken while still paused, so a jump or step stored up during the pause would show as a
    // difference after the resume.
    const Vec3 before = fire->object().transform().position();
    controller->btnResume();
    frames(20);
    EXPECT_NEAR(fire->object().transform().position().y, before.y, 0.05f) << "no jump after the resume";
    EXPECT_NEAR(fire->object().transform().position().x, before.x, 0.05f);
}

// Each pop-up is shown alone and hidden again before the next, so every one must block the pause
// by itself. The time scale must stay 1 too, or the level would freeze with no pause pop-up to
// resume it.
TEST_F(LevelControllerTest, PauseButtonDoesNothingOverTheDeathAndVictoryPopUps) {
    build();
    for (ObjectRef InputManager::*popup : {&InputManager::popGO, &InputManager::popVic, &InputManager::popHS}) {
        (controller->*popup)->setActive(true);
        controller->btnPause();
        EXPECT_FALSE(shown(controller->popPause));
        EXPECT_EQ(runtime.time().timeScale(), 1);
        (controller->*popup)->setActive(false);
    }
}

// Both door flags are set before a single frame. In that frame both characters must be moved to
// the door's x, lose sang and arrow, start the victory animation and have moving and jumping
// turned off.
TEST_F(LevelControllerTest, DoorWalkInPutsBothCharactersOnTheDoorInOneFrame) {
    build();
    door->fireOpenDoor = true;
    door->iceOpenDoor = true;
    frames(1);
    for (const Component* c : {static_cast<Component*>(fire), static_cast<Component*>(ice)}) {
        EXPECT_NEAR(positionOf(*c).x, kDoorX, 1e-4f);
        EXPECT_FALSE(shown(c == fire ? fire->sang : ice->sang));
        EXPECT_FALSE(shown(c == fire ? fire->arrow : ice->arrow)) << "no marker over the door";
    }
    EXPECT_TRUE(fire->animator()->getBool("isVic"));
    EXPECT_TRUE(ice->animator()->getBool("isVic"));
    EXPECT_FALSE(FireController::canMove || FireController::canJump || IceController::canMove || IceController::canJump);
}

// One win: the level's build index, the two stored values before it and those expected after it.
// -1 stands for a key that is not in the store.
struct WinCase {
    const char* name;
    int buildIndex;
    int storedEasy, storedNormal;  // before the win; -1: absent
    int expectEasy, expectNormal;  // after it; -1: absent
    bool victory;
};

class WinRecordingTest : public LevelSceneTest, public ::testing::WithParamInterface<WinCase> {};

// An easy win stores its build index if that is higher than the stored value: index 2 over 1 gives
// 2, while index 4 leaves 8 alone. A normal win stores its index plus 80 in the same way: 22 gives
// 102 and 41 gives 121. Index 42 would give 122, but nothing is stored. Without the keys nothing
// is written and neither the victory pop-up nor the banner appears.
TEST_P(WinRecordingTest, WinIsRecordedByTheProgressRule) {
    const WinCase& p = GetParam();
    // A key is written only when the case has a value for it, so that -1 really leaves it absent.
    if (p.storedEasy >= 0) prefs.setInt(progress::kEasyKey, p.storedEasy);
    if (p.storedNormal >= 0) prefs.setInt(progress::kNormalKey, p.storedNormal);
    build(p.buildIndex);
    door->openFire = true;
    frames(40);  // past the victory's 0.5 s
    EXPECT_EQ(prefs.hasKey(progress::kEasyKey) ? prefs.getInt(progress::kEasyKey) : -1, p.expectEasy);
    EXPECT_EQ(prefs.hasKey(progress::kNormalKey) ? prefs.getInt(progress::kNormalKey) : -1, p.expectNormal);
    EXPECT_EQ(shown(controller->popVic), p.victory);
    EXPECT_EQ(logs.count("show banner"), p.victory ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, WinRecordingTest,
    ::testing::Values(WinCase{"EasyLevelOne", 2, 1, 100, 2, 100, true},
                      WinCase{"LowerEasyLevelKeepsTheBest", 4, 8, 100, 8, 100, true},
                      WinCase{"SameLevelAgain", 8, 8, 100, 8, 100, true},
                      WinCase{"EasyLevelTwenty", 21, 20, 100, 21, 100, true},
                      WinCase{"NormalLevelOne", 22, 21, 100, 21, 102, true},
                      WinCase{"NormalLevelTwenty", 41, 21, 120, 21, 121, true},
                      WinCase{"IndexFortyTwoStoresNothing", 42, 21, 121, 21, 121, true},
                      WinCase{"StoreNeverSetUpShowsNoVictory", 2, -1, -1, -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The wait for the pop-up runs on game time. Ten frames use 0.17 s of the 0.5 s, the 120 paused
// frames use none, and the 25 after the resume add 0.42 s, enough to finish it.
TEST_F(LevelControllerTest, PauseDuringTheVictoryWaitHoldsThePopUpBack) {
    prefs.setInt(progress::kEasyKey, 1);
    build();
    door->openFire = true;
    frames(10);  // 0.17 s into the wait
    controller->btnPause();
    frames(120);
    EXPECT_FALSE(shown(controller->popVic));
    controller->btnResume();
    frames(25);
    EXPECT_TRUE(shown(controller->popVic));
}

// One way out of a level: the index it is played at, the stored gate, the button, and the
// NextSceneIndex and inGame expected afterwards.
struct LeaveCase {
    const char* name;
    int buildIndex;
    int rateOpenMap;
    void (*press)(InputManager&);
    int next;
    bool inGame;
};

// Plain functions, so that the table can hold each button as a simple function pointer.
void replay(InputManager& m) { m.btnReplay(); }
void home(InputManager& m) { m.btnHome(); }
void next(InputManager& m) { m.btnNext(); }

class LeaveTest : public LevelSceneTest, public ::testing::WithParamInterface<LeaveCase> {};

// The buttons are pressed with time stopped, as under the pause pop-up, and must set the scale
// back to 1 before the loading screen runs. inGame starts as false, so a true at the end was set
// by the button.
TEST_P(LeaveTest, ButtonsGoThroughTheLoadingScreen) {
    const LeaveCase& p = GetParam();
    prefs.setInt(progress::kRateKey, p.rateOpenMap);
    InputManager::inGame = false;
    build(p.buildIndex);
    runtime.time().setTimeScale(0);
    p.press(*controller);
    EXPECT_EQ(Constant::Data::NextSceneIndex, p.next);
    EXPECT_EQ(InputManager::inGame, p.inGame);
    EXPECT_EQ(runtime.time().timeScale(), 1);
    EXPECT_EQ(logs.count("show inter"), 1);
    frames(1);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "LoadingScene");
}

// Next normally adds one to the index: 7 leads to 8, and 21, the last easy level, to 22, the first
// normal one. It leads to the menu, index 1, in two cases: from 11 while the gate is 1, the only
// case that sets inGame, and from 51, which has no level after it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveTest,
    ::testing::Values(LeaveCase{"Replay", 7, 0, replay, 7, false}, LeaveCase{"Home", 7, 0, home, 1, false},
                      LeaveCase{"Next", 7, 1, next, 8, false}, LeaveCase{"NextAtTheRatingGate", 11, 1, next, 1, true},
                      LeaveCase{"NextAtIndexElevenWithoutTheGate", 11, 0, next, 12, false},
                      LeaveCase{"NextCrossesTheSeriesBoundary", 21, 1, next, 22, false},
                      LeaveCase{"NextFromTheLastLevelGoesHome", 51, 0, next, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene list is cut down to this level and the loading screen, so index 7 has no entry. Next
// must find that out before it changes anything: the slot stays 0, the scene stays loaded, and
// only the click sound and the notice follow.
TEST_F(LevelControllerTest, NextToALevelNotShippedShowsComingSoonAndStays) {
    build(6);
    runtime.scenes().setSceneList({{6, "fixture", "fixture.tmj"}, {60, "LoadingScene", "loading.tmj"}});
    NoticeBoard& board = NoticeBoard::create(runtime);
    frames(1);
    controller->btnNext();
    frames(1);
    EXPECT_EQ(board.shown(), NoticeBoard::kComingSoonKey);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "fixture");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0);
    EXPECT_EQ(logs.count("show inter"), 0) << "nothing is left, so no interstitial";
    EXPECT_EQ(plays("sounds/click.json"), 1);
}

// The label is refreshed every frame, showing 0 while the key is absent. The buy button leaves
// both the count and the pop-up as they are; closing with X is what brings up popGO. Each of the
// two presses plays the click, hence 2.
TEST_F(LevelControllerTest, SkipItemLabelFollowsTheStoreAndTheBuyButtonChangesNothing) {
    build();
    frames(1);
    EXPECT_EQ(controller->txtSkipItem->text(), "0");
    prefs.setInt(progress::kSkipItemKey, 3);
    frames(1);
    EXPECT_EQ(controller->txtSkipItem->text(), "3");
    controller->popItemSkip->setActive(true);
    controller->btnBuyItemSkip();
    EXPECT_EQ(prefs.getInt(progress::kSkipItemKey), 3);
    EXPECT_TRUE(shown(controller->popItemSkip));
    EXPECT_FALSE(shown(controller->popGO));
    controller->btnXItemSkip();
    EXPECT_FALSE(shown(controller->popItemSkip));
    EXPECT_TRUE(shown(controller->popGO));
    EXPECT_EQ(plays("sounds/click.json"), 2);
}

}  // namespace
}  // namespace ef::game::test
