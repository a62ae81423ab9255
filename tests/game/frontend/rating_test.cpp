// The rating gate: the level controller's next button, the gated level
// button and the star popup that lifts the gate.
#include "game/frontend/rate_game_call_coltrol.h"
#include "game/frontend/star_control.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

// The store is filled in the constructor, before any menu starts, so the menu finds a gate already
// set and does not draw one.
class RatingTest : public FrontendTest {
protected:
    RatingTest() {
        // The easy value is the build index of the best level won, so the scene constant serves
        // here. Level 10 gives 11, which opens ten buttons, the last being buttonLVE[9], the gated
        // one.
        prefs->setInt("saveEasyModeScence", kEasy10);  // easy level 10 won
        prefs->setInt("rateOpenMap", 1);
    }
    // The easy popup on its second page, from the main screen.
    void openEasyPageTwo() {
        click("btnPlay");
        click("playEasyMode");
        click("buttonNextEasy");
        frame();
    }
};

// With the gate set, Next does not go on to level 11. It puts the menu's index 1 in
// NextSceneIndex, and the menu that follows opens the easy popup on page two by itself, with no
// mode popup in between.
TEST_F(RatingTest, NextAtEasyLevelTenLeadsHomeToTheSecondEasyPage) {
    runtime->scenes().loadScene(kEasy10);
    runtime->createObject("level controller").addComponent<InputManager>()->btnNext();
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
    ASSERT_TRUE(runUntil("MainMenu"));
    frame();
    const buttonStartGame& m = *menu();
    EXPECT_EQ(m.indexEasy, 2);
    EXPECT_TRUE(m.Bg);
    for (const char* name : {"popUpSLEasy", "selectEasylv11tolv20", "buttonPreviewEasy"}) EXPECT_TRUE(shown(name)) << name;
    for (const char* name : {"selectEasylv1tolv10", "buttonNextEasy", "popSLM"}) EXPECT_FALSE(shown(name)) << name;
}

// lastLevelLeft is static and so outlives the level scene. The menu start that opens the grid on
// page three must also clear it, or every later menu would open there too.
TEST_F(FrontendTest, NextAtTheLastLevelLeadsHomeToTheNormalGridsLastPage) {
    prefs->setInt("OpenNormalMode", 1);
    shipLevels({kLastLevel});
    runtime->scenes().loadScene(kLastLevel);
    runtime->createObject("level controller").addComponent<InputManager>()->btnNext();
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
    ASSERT_TRUE(runUntil("MainMenu"));
    frame();
    EXPECT_EQ(menu()->index, 3);
    for (const char* name : {"popUpSLNormal", "selectlv21to30"}) EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(InputManager::lastLevelLeft) << "only the first menu after the last level opens the grid";
}

// The star buttons count from 0, so clickStar[2] gives three stars and clickStar[3] four. Three
// stars close the popup but leave the gate at 1, and the next click on the level asks again. Four
// set it to 0 and log "rate game" once, after which the same button loads the level.
TEST_F(RatingTest, TheGatedLevelOpensTheRatingPopupUntilFourStarsLiftTheGate) {
    startMenu();
    openEasyPageTwo();
    click("buttonLVE[9]");  // easy level 11
    frames(3);
    EXPECT_TRUE(shown("popRate2"));
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0);

    click("clickStar[2]");
    EXPECT_FALSE(shown("popRate2"));
    EXPECT_EQ(savedInt("rateOpenMap"), 1);
    EXPECT_FALSE(logs.contains("rate game"));

    click("buttonLVE[9]");
    const auto* stars = runtime->find("popRate2")->getComponent<starControl>();
    // After three stars, the star objects 0 to 2 are on and 3 and 4 are off.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars->starObj[i]->activeSelf(), i <= 2) << "the last rating shows, star " << i;
    click("clickStar[3]");
    EXPECT_FALSE(shown("popRate2"));
    EXPECT_EQ(savedInt("rateOpenMap"), 0);
    EXPECT_EQ(logs.count("rate game"), 1);

    click("buttonLVE[9]");
    EXPECT_EQ(Constant::Data::NextSceneIndex, kEasy11);
    EXPECT_EQ(scene(), "LoadingScene");
}

// Index 1 takes hc and the other indices tried, 0 and 2, take vc. Each template is a single object
// with its own name, so the name of the newest root tells which one was used.
TEST_F(RatingTest, RatingPopupsAreMadeFromTheTemplateTheIndexChooses) {
    const auto tree = [](const char* name) {
        auto t = std::make_shared<ObjectTree>();
        t->objects.push_back(ObjectDesc{});
        t->objects.back().name = name;
        return TemplateRef{name, t};
    };
    auto* rate = runtime->createObject("RateGameCallColtrol").addComponent<RateGameCallColtrol>();
    rate->hc = tree("landscape");
    rate->vc = tree("portrait");
    EXPECT_EQ(RateGameCallColtrol::Instance.get(), rate);
    for (auto [index, made] : {std::pair{1, "landscape"}, {0, "portrait"}, {2, "portrait"}}) {
        const std::size_t before = runtime->roots().size();
        rate->CallRate(index);
        ASSERT_EQ(runtime->roots().size(), before + 1) << index;
        EXPECT_EQ(runtime->roots().back()->name(), made) << index;
    }
    startMenu();
    EXPECT_EQ(RateGameCallColtrol::Instance.get(), rate) << "kept across scene loads";
}

}  // namespace
}  // namespace ef::game::test
