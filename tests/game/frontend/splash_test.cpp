// The splash components, the direct level button and the two-picture image.
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/frontend/change_image.h"
#include "game/frontend/select_level.h"
#include "game/frontend/spl_page_control.h"
#include "game/frontend/splash_form.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

// Objects are built inactive so that a test can add components and set their fields before they
// wake. The canvas is made on the first call and shared by later ones.
class SplashTest : public FrontendTest {
protected:
    // An inactive UI object under a fresh canvas, to take components before it wakes.
    Object& sleeping(const std::string& name) {
        if (!canvas) {
            canvas = &runtime->createObject("canvas");
            canvas->setLayer(Object::kUiLayer);
            canvas->addComponent<UiCanvas>();
        }
        Object& o = runtime->createObject(name, &canvas->transform());
        o.setLayer(Object::kUiLayer);
        o.setActive(false);
        o.addComponent<UiRect>()->setSize({100, 100});
        o.addComponent<UiImage>();
        return o;
    }
    Object* canvas = nullptr;
};

// Twelve frames of 0.25 s add up to exactly 3.0, as quarters have no rounding error in binary.
// Reaching 3 is not yet enough to leave; the thirteenth frame loads the next scene.
TEST_F(SplashTest, TheTimedSplashLeavesOnTheFrameAfterThreeSeconds) {
    runtime->scenes().loadScene("SplashLandScape");
    const auto* splash = runtime->findComponent<SplashForm>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->info->text(), "");
    for (int i = 0; i < 12; ++i) frame(0.25);
    EXPECT_EQ(splash->t, 3.0f);
    EXPECT_EQ(scene(), "SplashLandScape");
    frame(0.25);
    EXPECT_EQ(scene(), "LoadingScene");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
}

// The page hides the popup when it wakes. Each HandleOnFinish() starts another wait of 7 s: after
// 27 frames, 6.75 s, the popup is still hidden, and the 28th shows it. Each wait that ends adds
// one listener to the button, so two calls leave two.
TEST_F(SplashTest, EachFinishStartsOneMoreFallbackAndEachAddsAListener) {
    Object& popup = sleeping("popupNetwork");
    Object& start = sleeping("btnStartGame");
    start.setActive(true);
    auto* button = start.addComponent<UiButton>();
    Object& page = sleeping("page");
    auto* control = page.addComponent<splPageControl>();
    control->popupNetwork = &popup;
    control->btnStartGame = button;
    popup.setActive(true);
    page.setActive(true);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(logs.contains("aaaaaaa") && logs.contains("bbbbbbb"));

    control->HandleOnFinish();
    control->HandleOnFinish();
    EXPECT_EQ(logs.count("cccccccc"), 2);
    for (int i = 0; i < 27; ++i) frame(0.25);  // 6.75 s
    EXPECT_FALSE(popup.activeSelf());
    frame(0.25);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(button->onClick().size(), 2u) << "the first fallback was stopped, both later ones ran";

    // The slot is cleared first, so that any write by the click would show.
    Constant::Data::NextSceneIndex = 0;
    click("btnStartGame");
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0) << "the slot is not touched";
}

// The gate is set and the level is the gated one, yet selectLevel loads it at once: no rating
// popup, no loading screen, and NextSceneIndex keeps its 0.
TEST_F(SplashTest, ADirectLevelButtonLoadsItsSceneWithoutTheGate) {
    prefs->setInt("rateOpenMap", 1);
    Object& o = sleeping("level");
    o.addComponent<UiButton>();
    o.addComponent<selectLevel>()->level = kEasy11;
    o.setActive(true);
    frame();
    click("level");
    EXPECT_EQ(sceneIndex(), kEasy11);
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0);
}

// The marker copies the look of ima1 while the fire character has the input and of ima2 otherwise.
// Both are set before it wakes, and each change of the flag is given a frame to take effect.
TEST_F(SplashTest, TheTwoPictureImageFollowsTheCharacterWithTheInput) {
    Object& fire = sleeping("fire");
    fire.getComponent<UiImage>()->setLook({"looks/fire_character.json"});
    Object& ice = sleeping("ice");
    ice.getComponent<UiImage>()->setLook({"looks/ice_character.json"});
    Object& marker = sleeping("marker");
    auto* change = marker.addComponent<changeImage>();
    change->ima1 = fire.getComponent<UiImage>();
    change->ima2 = ice.getComponent<UiImage>();
    marker.setActive(true);
    // InputManager::fire is static, so the old value is put back for the tests that follow.
    const bool before = InputManager::fire;
    for (bool fireHasInput : {true, false}) {
        InputManager::fire = fireHasInput;
        frame();
        EXPECT_EQ(marker.getComponent<UiImage>()->look().path, fireHasInput ? "looks/fire_character.json" : "looks/ice_character.json");
    }
    InputManager::fire = before;
}

}  // namespace
}  // namespace ef::game::test
