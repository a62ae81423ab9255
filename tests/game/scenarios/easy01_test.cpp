/*
 * Plays the first easy level and checks it just after loading, through a drowning and revival, and
 * while whole scripts run. Each test sets the static InputManager::fire before start(), advances
 * the level with frames(), then reads the characters, pop-ups, clock and logs. The last test is
 * parameterised by DrawnFrames: it gathers the frame names both characters show and holds them
 * against their looks and against the names the script is expected to reach.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/physics/collider2d.h"
#include "engine/render/animated_pose.h"
#include "engine/render/look_library.h"
#include "engine/render/look_renderer.h"
#include "engine/ui/ui_text.h"
#include "game/mechanisms/open_door.h"
#include "game/publisher/antiaddiction_component.h"
#include "tests/game/scenarios/content_level.h"
#include "tests/game/scenarios/shipped_solutions.h"

namespace ef::game::test {
namespace {

class Easy01Test : public ContentLevelTest {
protected:
    InputManager& controller() { return *InputManager::manager; }
    // An unset reference counts as not shown, so a false result does not prove that the object
    // exists.
    bool shown(const ObjectRef& o) { return o && o->activeSelf(); }
};

TEST_F(Easy01Test, LevelStartsWithThreeDiamondsAShutDoorAndTheIceCharacterActive) {
    InputManager::fire = false;  // as the first level after start-up
    start("easy-01");
    frames(2);
    const Object* label = runtime.find("KC");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getComponent<UiText>()->text(), " 3");
    EXPECT_TRUE(shown(controller().ImaBlue));
    EXPECT_FALSE(shown(controller().ImaRed));
    EXPECT_TRUE(fire->ground && ice->ground);
    EXPECT_TRUE(shown(runtime.find("door")->getComponent<OpenDoor>()->doorClose));
    const AntiaddictionComponent* framework = GameEntry::Antiaddiction();
    ASSERT_TRUE(framework && framework->loadingPanel() && framework->logPanel());
    EXPECT_FALSE(framework->loadingPanel()->activeSelf()) << "the level hides the framework's panels";
    EXPECT_FALSE(framework->logPanel()->activeSelf());
}

// The script of the game's replay: the host's reward line revives the drowned
// fire character where it last stood, and time runs again.
TEST_F(Easy01Test, DrownedFireCharacterIsRevivedByTheHostsRewardMessage) {
    InputManager::fire = false;
    start("easy-01", readFile(std::string(EF_TEST_DATA_DIR) + "/easy01_revive.replay"));
    // Frame counts here are tied to the replay: 330 frames reach the death, 100 more the host's
    // message and 2 more its effect. A change to the script's timing has to be matched here.
    frames(330);
    ASSERT_TRUE(FireController::Die) << "walked into the water";
    EXPECT_TRUE(shown(controller().popHS));
    EXPECT_EQ(runtime.time().timeScale(), 0);
    // Copied by value while the character is dead, so the checks after the revival compare with
    // the point as it stood then.
    const Vec3 revivalPoint = fire->revivalPoint();
    EXPECT_GT(revivalPoint.x, 11.5f);
    EXPECT_LT(revivalPoint.x, 13.0f) << "on the floor before the water";
    EXPECT_NEAR(revivalPoint.y, -7.0f, 0.05f) << "one unit above the floor";

    frames(100);  // past the accept button, up to the host's message
    EXPECT_EQ(logs.count("desktop host call ShowRewardedVideoAd [REVIVE;]"), 1) << "the accept button asked";
    frames(2);
    EXPECT_FALSE(FireController::Die);
    EXPECT_EQ(runtime.time().timeScale(), 1);
    EXPECT_FALSE(shown(controller().popHS));
    EXPECT_NEAR(positionOf(*fire).x, revivalPoint.x, 0.05f);
    EXPECT_LE(positionOf(*fire).y, revivalPoint.y);
    // With the revival point near y -7, this and the line above accept roughly -7.5 to -7: the
    // character may have begun to fall but not dropped half a unit.
    EXPECT_GT(positionOf(*fire).y, revivalPoint.y - 0.5f) << "put there, and dropping since";
    EXPECT_TRUE(fire->object().getComponent<Collider2D>()->enabled());
    EXPECT_EQ(logs.count("开始复活"), 1);
    EXPECT_EQ(logs.count(" da xem het"), 1);
    frames(60);
    EXPECT_TRUE(fire->ground);
    EXPECT_FALSE(FireController::Die) << "dropped onto the floor, clear of the water";
}

// Every frame the characters' machines name while a script plays is a frame of
// the character's look (a missing one draws the body without a face).
struct DrawnFrames {
    // The name becomes the suffix of the test's name, so it must be unique and made of letters,
    // digits or underscores. The script is a path; the test reads the file itself.
    std::string name, script;
    // Frames that must show up at least once. Others may be drawn too, as long as the look defines
    // them.
    std::set<std::string> reached;
};
void PrintTo(const DrawnFrames& f, std::ostream* os) { *os << f.name; }

class Easy01FramesTest : public Easy01Test, public ::testing::WithParamInterface<DrawnFrames> {};

TEST_P(Easy01FramesTest, CharactersDrawOnlyFramesTheirLooksDefine) {
    InputManager::fire = false;
    start("easy-01", readFile(GetParam().script));
    const std::array<const Object*, 2> characters{&fire->object(), &ice->object()};
    LookLibrary looks;
    std::set<std::string> drawn;
    // The limit of 1200 frames ends the loop for a script that never asks to quit.
    for (int i = 0; i < 1200 && !runtime.quitRequested(); ++i) {
        // One frame at a time, so that a pose lasting a single frame is still seen.
        frames(1);
        for (const Object* o : characters) {
            RenderPose pose;
            // The pose is read only after animatedPose() has succeeded; a hidden character or an
            // empty frame name has nothing to check.
            if (!o->activeInHierarchy() || !animatedPose(*o, pose) || pose.frame.empty()) continue;
            const Look& look = looks.get(o->getComponent<LookRenderer>()->look.path);
            ASSERT_TRUE(look.hasFrame(pose.frame)) << o->name() << " at frame " << i << ": " << pose.frame;
            drawn.emplace(pose.frame);
        }
    }
    // Without this the test would also pass when no pose was ever drawn. Each missing name is
    // reported separately.
    for (const std::string& frame : GetParam().reached) EXPECT_TRUE(drawn.count(frame)) << frame;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Easy01FramesTest,
    ::testing::Values(DrawnFrames{"Solution", std::string(EF_CONTENT_DIR) + "/solutions/easy-01.replay",
                                  {"idle_0", "idle_1", "blink", "run_0", "run_1", "run_2", "run_3", "jump", "fall",
                                   "victory"}},
                      DrawnFrames{"Revival", std::string(EF_TEST_DATA_DIR) + "/easy01_revive.replay", {"die", "idle_0"}}),
    [](const ::testing::TestParamInfo<DrawnFrames>& info) { return info.param.name; });

}  // namespace
}  // namespace ef::game::test
