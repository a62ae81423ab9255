// From the start of the process to the main menu.
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/frontend/agreement_form.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

using BootTest = FrontendTest;

TEST_F(BootTest, TheStartupHookForcesTheEntryScene) {
    for (int first : {0, 1}) {
        // The fixture's runtime goes first, so that two are never alive together. The fixture's ui
        // and audio pointers belong to that runtime, so control and click must not be used in this
        // test after this line.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        loader.install(*runtime);
        runtime->scenes().loadSceneList(EF_CONTENT_DIR);
        // Index 1 is the main menu, so the second round proves that the hook overrides the
        // requested scene.
        startAsPlayer(first);
        EXPECT_EQ(scene(), "GameEntry") << "first scene " << first;
    }
}

TEST_F(BootTest, FirstStartShowsTheAgreementThenTheSplashThenTheMenu) {
    startAsPlayer();
    frame();
    ASSERT_TRUE(shown("AgreementForm"));
    const auto* form = runtime->findComponent<AgreementForm>();
    EXPECT_EQ(form->title->text(), "隐私协议");
    EXPECT_NE(form->content->text().find("余烬霜工作室"), std::string::npos);
    EXPECT_NE(control("agreeBtn"), nullptr);
    EXPECT_NE(control("disagreeBtn"), nullptr);
    EXPECT_EQ(control("okBtn"), nullptr);

    click("agreeBtn");
    EXPECT_EQ(scene(), "SplashLandScape");
    // A new store reads the file again, so this checks what was saved and not just what is in
    // memory.
    EXPECT_EQ(PrefStore(folder / "settings.json").getInt("privacyAgreed"), 1);
    EXPECT_FALSE(prefs->hasKey("saveEasyModeScence")) << "the agreement is no progress key";

    // The two waits must stay in this order: each stops at the first frame that shows its scene,
    // and the loading screen comes before the menu.
    ASSERT_TRUE(runUntil("LoadingScene", 200));
    ASSERT_TRUE(runUntil("MainMenu", 200));
    frame();
    EXPECT_EQ(savedInt("saveEasyModeScence"), 1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(BootTest, LaterStartsHandOverStraightToTheMenu) {
    settings->setInt("privacyAgreed", 1);
    settings->save();
    // The fixture's constructor configured the framework while the settings were still empty, so
    // it has to be configured again after the agreement is stored and before the start.
    configureFramework();
    startAsPlayer();
    frame();
    EXPECT_EQ(scene(), "LoadingScene");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
    ASSERT_TRUE(runUntil("MainMenu", 200));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(BootTest, DisagreeingEndsTheApplication) {
    startAsPlayer();
    frame();
    click("disagreeBtn");
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_FALSE(shown("AgreementForm"));
    EXPECT_EQ(PrefStore(folder / "settings.json").getInt("privacyAgreed"), 0);
}

TEST_F(BootTest, TheFormTakesItsListenersOnlyWhileEnabled) {
    startAsPlayer();
    frame();
    auto* form = runtime->findComponent<AgreementForm>();
    const auto listeners = [&] {
        return std::vector<std::size_t>{form->okBtn->onClick().size(), form->agreeBtn->onClick().size(),
                                        form->disagreeBtn->onClick().size()};
    };
    // Exactly one listener per button matters. If disabling left them in place, enabling the form
    // again would give two, and one click would be handled twice.
    EXPECT_EQ(listeners(), (std::vector<std::size_t>{1, 1, 1}));
    form->object().setActive(false);
    EXPECT_EQ(listeners(), (std::vector<std::size_t>{0, 0, 0}));
    form->object().setActive(true);
    EXPECT_EQ(listeners(), (std::vector<std::size_t>{1, 1, 1}));
}

}  // namespace
}  // namespace ef::game::test
