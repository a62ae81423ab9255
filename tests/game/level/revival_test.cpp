/*
 * Plays death and revival through a whole level scene. A first death brings up the revival offer
 * popHS with time stopped, and the host's reward, or a direct call on the controller, brings the
 * dead character back; a later death brings up popGO instead. Die, dieLaze and canMove are static
 * members of the character classes, so a test can set or read them without going through an
 * instance. Laser deaths also need the switch on the character itself, colaze or coLaze.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider2d.h"
#include "tests/game/scenarios/level_scene.h"

namespace ef::game::test {
namespace {

class RevivalTest : public LevelSceneTest {
protected:
    // The fire character walks into the water and its death animation runs out.
    void drownFire() {
        InputManager::fire = true;
        walkTo(*fire, kWaterX);
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(FireController::Die);
        frames(70);  // the death clip is 1 s long and ends by calling pDie
    }
    // A granted reward: the host's message reaches the receiver, the bus delivers.
    void reward() {
        hostReward();
        frames(2);
    }
};

TEST_F(RevivalTest, DrownedFireCharacterIsOfferedOneRevivalAndComesBackWhereItLastStood) {
    build();
    drownFire();
    EXPECT_TRUE(shown(controller->popHS));
    EXPECT_FALSE(shown(controller->popGO));
    EXPECT_EQ(runtime.time().timeScale(), 0);
    EXPECT_FALSE(FireController::canMove);
    EXPECT_FALSE(fire->object().getComponent<Collider2D>()->enabled());
    EXPECT_EQ(plays("sounds/death.json"), 1);
    EXPECT_EQ(logs.count("show banner"), 1);
    // Taken before the revival, so that the position afterwards can be compared with it.
    const Vec3 revivalPoint = fire->revivalPoint();
    EXPECT_GT(revivalPoint.x, -9.5f);
    EXPECT_LT(revivalPoint.x, -8.0f) << "the last stand on the floor before the pool";
    EXPECT_NEAR(revivalPoint.y, 1.0f, 0.02f) << "one unit above the floor";

    // Accepting the offer only asks the host for a video. The character stays dead until the
    // reward arrives, however many frames pass.
    controller->yesHoiSinh();
    frames(30);
    EXPECT_TRUE(shown(controller->popHS)) << "the offer waits for the reward";
    EXPECT_TRUE(logs.contains("desktop host call ShowRewardedVideoAd [REVIVE;]"));

    reward();
    EXPECT_FALSE(FireController::Die);
    EXPECT_FALSE(shown(controller->popHS));
    EXPECT_EQ(runtime.time().timeScale(), 1);
    EXPECT_TRUE(FireController::canMove && FireController::canJump);
    EXPECT_TRUE(fire->object().getComponent<Collider2D>()->enabled());
    EXPECT_FALSE(fire->object().getComponent<Body2D>()->isKinematic());
    EXPECT_EQ(fire->animator()->currentStateName(), "Base Layer.FireIdle");
    EXPECT_TRUE(logs.contains("开始复活"));
    EXPECT_TRUE(logs.contains(" da xem het"));
    // Only x is compared, because the character starts one unit above the floor and is already
    // falling.
    EXPECT_NEAR(positionOf(*fire).x, revivalPoint.x, 0.05f);

    // One second is enough for that fall. The second drowning then shows that the offer is made
    // once only.
    frames(60);
    EXPECT_TRUE(fire->ground) << "dropped onto the floor";
    drownFire();
    EXPECT_FALSE(shown(controller->popHS));
    EXPECT_TRUE(shown(controller->popGO)) << "the second death ends the level";
}

TEST_F(RevivalTest, DeathBeforeStandingAnywhereRevivesAtTheOrigin) {
    build();
    Object& water = block("deep water", 20, 22, 0, 1, tags::kWater);
    water.getComponent<RectCollider2D>()->setTrigger(true);
    // Put at the water by position instead of walking there, so it dies within one frame, before
    // any stand on a floor has moved the revival point from the origin.
    fire->object().transform().setPosition({21, 0.5f, 0});
    frames(1);
    ASSERT_TRUE(FireController::Die);
    EXPECT_EQ(fire->revivalPoint(), (Vec3{0, 0, 0}));
    // Skips the host message and the bus. No frame runs before the position is read, so the
    // comparison can be exact.
    controller->CompleteMethod(true, "");
    EXPECT_EQ(positionOf(*fire), (Vec3{0, 0, 0}));
}

TEST_F(RevivalTest, RewardWithNobodyDeadOnlyHidesTheOffer) {
    build();
    // Raises the offer without any character being dead, so the reward finds nobody to revive. It
    // still hides the offer and logs the start, but time stays stopped.
    controller->die();
    ASSERT_TRUE(shown(controller->popHS));
    reward();
    EXPECT_FALSE(shown(controller->popHS));
    EXPECT_EQ(runtime.time().timeScale(), 0);
    EXPECT_EQ(logs.count("开始复活"), 1);
}

TEST_F(RevivalTest, OtherEventsAndUnwatchedVideosReviveNobody) {
    build();
    drownFire();
    // Carries the same id as ReviveEvent but is another type, so a matching id alone must not lead
    // to a revival.
    struct OtherEvent : GlobalEventArgs {
        int Id() const override { return ReviveEvent::EventId; }
        void Clear() override {}
    };
    OtherEvent other;
    controller->OnReviveSuccess(nullptr, &other);
    controller->OnReviveSuccess(nullptr, nullptr);
    hostReward("revive");  // no handler for the lower-case word
    frames(2);
    controller->CompleteMethod(false, "");
    EXPECT_TRUE(FireController::Die);
    EXPECT_TRUE(shown(controller->popHS));
}

TEST_F(RevivalTest, DeathWhileGameOverIsUpOnlyStopsTime) {
    build();
    // With popGO already up, die() makes no offer and does not count one.
    controller->popGO->setActive(true);
    controller->die();
    EXPECT_FALSE(shown(controller->popHS));
    EXPECT_EQ(controller->reviveOffers(), 0);
    EXPECT_EQ(runtime.time().timeScale(), 0);
}

TEST_F(RevivalTest, DeclineShowsGameOverUnlessTheSceneAsksToStopQuietlyOnce) {
    build();
    // The flag is used up by one decline: the first hides the offer without showing popGO and
    // clears the flag, the second shows popGO.
    controller->isLoadGo = true;
    controller->die();
    controller->noHoiSinh();
    EXPECT_FALSE(shown(controller->popHS));
    EXPECT_FALSE(shown(controller->popGO));
    EXPECT_FALSE(controller->isLoadGo);
    EXPECT_EQ(runtime.time().timeScale(), 0);
    controller->popHS->setActive(true);
    controller->noHoiSinh();
    EXPECT_TRUE(shown(controller->popGO));
}

TEST_F(RevivalTest, BothDeadAreRevivedByOneReward) {
    build();
    drownFire();
    InputManager::fire = false;
    // The first death stopped time. Unless it runs again, the ice character's death animation
    // cannot play out in the 70 frames below.
    runtime.time().setTimeScale(1);
    ice->object().transform().setPosition({21, 0.5f, 0});
    Object& fireField = block("fire field", 20, 22, 0, 1, tags::kFirePool);
    fireField.getComponent<RectCollider2D>()->setTrigger(true);
    frames(70);
    ASSERT_TRUE(IceController::Die);
    EXPECT_TRUE(shown(controller->popHS)) << "the second death finds the offer up";
    reward();
    EXPECT_FALSE(FireController::Die);
    EXPECT_FALSE(IceController::Die);
}

// Laser levels: a revived character is spared for two seconds of game time;
// hits within them are dropped, later hits kill.
TEST_F(RevivalTest, RevivalOnALaserLevelGivesAGraceInGameTime) {
    build();
    fire->colaze = true;
    FireController::dieLaze = true;  // a beam hit
    frames(1);
    ASSERT_TRUE(FireController::Die);
    // The hit is consumed by the death it causes; left set, it would still be pending after the
    // revival.
    EXPECT_FALSE(FireController::dieLaze);
    fire->hoisinh();
    EXPECT_TRUE(fire->laserGrace());
    FireController::dieLaze = true;  // hit again at once
    // These 60 frames use one of the two seconds, the 200 paused frames none, and the 65 after
    // them bring the total to 125 frames, about 2.08 s, just past the grace.
    frames(60);
    runtime.time().setTimeScale(0);
    frames(200);  // paused: the grace stands still
    EXPECT_TRUE(fire->laserGrace());
    runtime.time().setTimeScale(1);
    frames(65);
    EXPECT_FALSE(fire->laserGrace());
    EXPECT_FALSE(FireController::Die) << "hits during the grace are dropped";
    EXPECT_FALSE(FireController::dieLaze);
    // A fresh hit is needed, because the one made during the grace was cleared, not stored.
    FireController::dieLaze = true;
    frames(1);
    EXPECT_TRUE(FireController::Die);
}

TEST_F(RevivalTest, IceLaserDeathIsLoggedAndAnUnarmedSwitchIgnoresHits) {
    build();
    IceController::dieLaze = true;
    frames(3);
    EXPECT_FALSE(IceController::Die);
    EXPECT_TRUE(IceController::dieLaze) << "kept until the next start";
    // Arming the switch lets the pending hit kill on the next frame, with no new hit.
    ice->coLaze = true;
    frames(1);
    EXPECT_TRUE(IceController::Die);
    EXPECT_EQ(logs.count("die"), 1);
}

}  // namespace
}  // namespace ef::game::test
