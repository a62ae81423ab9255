#include <gtest/gtest.h>

#include <functional>


#include "engine/sdl/control_shortcuts.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "game/level/camera_follow_player.h"
#include "tests/game/scenarios/content_level.h"

namespace ef::game::test {
namespace {

// Input on a shipped level, fed between frames as the desktop's event pump
// feeds it: keyboard shortcuts through ControlShortcuts, fingers as pointers.
class LevelInputTest : public ContentLevelTest {
protected:
    LevelInputTest() { shortcuts.connect(*ui); }

    // One frame, with the shortcuts' frame start as the event pump makes it.
    void frame() {
        shortcuts.frameStarted();
        frames(1);
    }
    Vec2 centreOf(const char* control) {
        Object* o = ui->findControl(control);
        return o ? frameOf(*o).screenRect().center() : Vec2{};
    }

    ControlShortcuts shortcuts;
};

// The swap button acts from the second frame of a press: a keyboard tap holds
// it that long, a finger keeps the button's own rules.
TEST_F(LevelInputTest, QuickTabTapSwapsAndAFingerTapWithinAFrameDoesNot) {
    struct Case {
        const char* name;
        bool keyboard;  // else a finger on the button
        bool swaps;
    };
    const Case cases[] = {{"Tab down and up within a frame", true, true},
                          {"a finger down and up within a frame", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputManager::fire = false;
        start("easy-01");
        frames(10);
        if (c.keyboard) {
            shortcuts.keyChanged(Key::Tab, true);
            shortcuts.keyChanged(Key::Tab, false);
        } else {
            const Vec2 at = centreOf("btnSwap");
            runtime.input().pointer(1, PointerPhase::Down, at);
            runtime.input().pointer(1, PointerPhase::Up, at);
        }
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(InputManager::fire, c.swaps);
    }
}

// A finger pressed on a level pop-up and dragged over it reaches only the
// pop-up: the camera keeps its view, nobody moves and the input stays put.
TEST_F(LevelInputTest, APressOnALevelPopUpReachesNothingUnderIt) {
    const std::pair<ObjectRef InputManager::*, const char*> popUps[] = {
        {&InputManager::popPause, "popPause"}, {&InputManager::popVic, "popVic"},
        {&InputManager::popGO, "popGO"},       {&InputManager::popHS, "popHS"},
        {&InputManager::popItemSkip, "popItemSkip"}, {&InputManager::popRemoveAds, "popRemoveAds"}};
    for (auto [field, name] : popUps) {
        SCOPED_TRACE(name);
        InputManager::fire = false;
        start("easy-01");
        frames(90);  // the camera settles
        Object& popUp = *(InputManager::manager.get()->*field);
        popUp.setActive(true);
        runtime.time().setTimeScale(1);  // time runs under every pop-up here, so the camera could move
        frames(1);
        const auto* camera = runtime.find("Main Camera")->getComponent<cameraFollowPlayer>();
        const Vec3 view = camera->target(), firePlace = positionOf(*fire), icePlace = positionOf(*ice);
        const Rect panel = frameOf(popUp).screenRect();
        Vec2 at{panel.x + panel.width - 12, panel.y + 12};  // the panel, clear of its buttons
        runtime.input().pointer(1, PointerPhase::Down, at);
        for (int i = 0; i < 20; ++i) {
            at.x -= 10;  // the view would move right
            runtime.input().pointer(1, PointerPhase::Move, at);
            frame();
        }
        runtime.input().pointer(1, PointerPhase::Up, at);
        frame();
        EXPECT_EQ(camera->target(), view);
        EXPECT_FALSE(InputManager::fire);
        EXPECT_NEAR((positionOf(*fire) - firePlace).length(), 0, 1e-3f);
        EXPECT_NEAR((positionOf(*ice) - icePlace).length(), 0, 1e-3f);
        EXPECT_TRUE(popUp.activeSelf());
    }
}

// Menu pop-ups cover the menu: neither a finger on them nor Return reaches
// the play button under them, though Return clicks it while nothing covers it.
TEST_F(LevelInputTest, MenuPopUpsKeepPressesAndReturnFromTheButtonsUnderThem) {
    const char* popUps[] = {"popSLM", "popUpSLEasy", "popUpSLNormal", "popOpenNor",
                            "popCommingSoon", "popRate", "popRate2", "popExitGame"};
    ASSERT_TRUE(runtime.scenes().loadScene("MainMenu"));
    frames(3);
    Object* play = ui->findControl("btnPlay");
    ASSERT_TRUE(play);
    int clicks = 0;
    play->getComponent<UiButton>()->onClick().add(*play->getComponent<UiButton>(), [&] { ++clicks; });
    auto pressReturn = [&] {
        ui->setSelectedObject(play);
        runtime.input().pressKey(Key::Return);
        frame();
        runtime.input().releaseKey(Key::Return);
        frame();
    };
    pressReturn();
    ASSERT_EQ(clicks, 1) << "Return clicks the selected button";
    Object* menu = runtime.find("Menu");
    ASSERT_TRUE(menu);
    for (const char* name : popUps) {
        SCOPED_TRACE(name);
        Object* popUp = nullptr;
        std::function<void(Object&)> search = [&](Object& o) {
            if (o.name() == name) popUp = &o;
            for (Transform* t : o.transform().children()) search(t->object());
        };
        for (Object* root : runtime.roots()) search(*root);
        ASSERT_TRUE(popUp);
        popUp->setActive(true);
        frame();
        clicks = 0;
        pressReturn();
        const Vec2 under = frameOf(*play).screenRect().center();
        runtime.input().pointer(1, PointerPhase::Down, under);
        frame();
        runtime.input().pointer(1, PointerPhase::Up, under);
        frame();
        EXPECT_EQ(clicks, 0);
        popUp->setActive(false);
        frame();
    }
}

}  // namespace
}  // namespace ef::game::test
