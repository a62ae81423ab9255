// Bubble spawners, bubbles and short-lived objects.
#include <gtest/gtest.h>

#include <set>

#include "game/mechanisms/bong_bong_no.h"
#include "game/mechanisms/destroy_lv.h"
#include "game/mechanisms/destroy_me.h"
#include "game/mechanisms/init_bong_bong.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace ef::game::test {
namespace {

// Builds spawners whose points stand at x 0, 1, 2 and so on, so that a bubble's x tells which
// point made it.
class SpawnerTest : public MechanismTest {
protected:
    InitBongBong& spawner(int points) {
        Object& o = runtime.createObject("spawner");
        o.addComponent<AudioSource>()->clip = SoundRef{"sounds/bubble.json"};
        auto* s = o.addComponent<InitBongBong>();
        for (int i = 0; i < points; ++i) s->pos.push_back(&marker("point", {static_cast<float>(i), 1, 0}, &o));
        s->bongBong = oneObject("bubble");
        return *s;
    }
    std::set<float> bubbleXs() const {
        // Being a set, it merges bubbles made at the same point in different batches; use count()
        // for the number of bubbles.
        std::set<float> xs;
        for (Object* b : runtime.findAllWithTag("bubble")) xs.insert(b->transform().position().x);
        return xs;
    }
};

TEST_F(SpawnerTest, ContinuousModeMakesABubbleWithASoundAtEveryPointUpToIndex) {
    auto& s = spawner(4);
    s.lienTuc = true;
    // The index is inclusive: 2 means points 0, 1 and 2, three bubbles a batch, and the fourth
    // point stays unused.
    s.index = 2;
    s.timeXuathien = 1;
    // The wait of 1 s is 60 frames, so nothing may exist after 59 and the first batch must be
    // there after 61.
    frames(59);
    EXPECT_EQ(count("bubble"), 0);
    frames(2);
    EXPECT_EQ(bubbleXs(), (std::set<float>{0, 1, 2}));
    EXPECT_EQ(plays("sounds/bubble.json"), 3);
    frames(61);
    EXPECT_EQ(count("bubble"), 6) << "the next batch a frame after the wait";
}

TEST_F(SpawnerTest, RandomModeByDefaultMakesOneBubbleEveryThreeSecondsAtPointsZeroToThree) {
    // Six points but index2 is 4 by default, so a draw over all of pos could give x 4 or 5 and
    // fail the check below.
    auto& s = spawner(6);
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        frames(185);  // a little over three seconds: the next sequence starts a frame after the last ends
        counts.push_back(count("bubble"));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
    for (float x : bubbleXs()) EXPECT_LE(x, 3) << "drawn from the first index2 (4) points";
    EXPECT_EQ(plays("sounds/bubble.json"), 4);
    EXPECT_EQ(s.index2, 4);
}

TEST_F(SpawnerTest, APointOutsidePosIsSkippedWithOneWarning) {
    auto& s = spawner(2);
    s.lienTuc = true;
    // Asks for points 0 to 2 while pos holds only 0 and 1, so point 2 is missing in each batch.
    s.index = 2;
    s.timeXuathien = 0.5f;
    // A batch takes 30 frames of waiting plus one before the next, so four batches need 124
    // frames. Point 2 is skipped four times, yet the warning comes once.
    frames(125);
    EXPECT_EQ(count("bubble"), 8 / 2 * 2) << "points 0 and 1 of four batches";
    int warnings = 0;
    for (const auto& line : logs.lines()) warnings += line.level == log::Level::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(plays("sounds/bubble.json"), 8) << "no sound for a bubble that is not made";
}

// A bubble rising into something tagged `tag`.
struct BurstCase {
    const char* tag;
    bool bursts;
};

// The parameter interface is mixed in beside MechanismTest, so the same fixture serves both the
// TEST_P and the TEST_F cases; the latter must not call GetParam().
class BubbleTest : public MechanismTest, public ::testing::WithParamInterface<BurstCase> {
protected:
    Object& shortLived(const char* name) {
        Object& o = runtime.createObject(name);
        // A kinematic body is not pulled down by gravity, so its motion comes from the component
        // under test.
        o.addComponent<Body2D>()->setBodyType(BodyType::Kinematic);
        auto* trigger = o.addComponent<DiscCollider2D>();
        trigger->setRadius(0.3f);
        // As a trigger it notices overlaps without being blocked, which lets a bubble that does
        // not burst pass through the obstacle.
        trigger->setTrigger(true);
        return o;
    }
    // Spans x -1 to 1 and y 2 to 3, straight above an object at the origin.
    void obstacle(const char* tag) { block("obstacle", -1, 1, 3, 1, tag); }
};

TEST_P(BubbleTest, BurstsOnCharactersBoxesAndMarkersOnly) {
    obstacle(GetParam().tag);
    Object& o = shortLived("bubble");
    auto* bubble = o.addComponent<bongBongNo>();
    // V3 is subtracted from the position, so a negative y makes the bubble rise.
    bubble->V3 = {0, -0.05f, 0};  // rises 0.05 a frame
    bubble->Effect = oneObject("burst");
    // The Ref turns false once the bubble is destroyed, which the raw pointer could not show.
    Ref<bongBongNo> alive = bubble;
    frames(60);
    EXPECT_EQ(!alive, GetParam().bursts);
    EXPECT_EQ(count("burst"), GetParam().bursts ? 1 : 0);
    // The disc's radius is 0.3 and the obstacle's underside is at y 2, so they touch with the
    // centre at 1.7. Reading o is left to the other branch, where the object still exists.
    if (GetParam().bursts) EXPECT_NEAR(runtime.findWithTag("burst")->transform().position().y, 1.7f, 0.1f);
    else EXPECT_NEAR(y(&o), 3, 0.01f) << "60 frames of 0.05";
}

// V3 is a drift per sixtieth of a second, at every frame rate; none while paused.
TEST_F(BubbleTest, DriftsByTimeWhateverTheFrameRate) {
    Object& o = shortLived("bubble");
    o.addComponent<bongBongNo>()->V3 = {0, -0.05f, 0};
    for (int frameRate : {60, 30, 144}) {
        o.transform().setPosition({0, 0, 0});
        // Plays exactly one second at each rate, in 60, 30 or 144 steps. Each must cover 60 times
        // 0.05, which is 3 units.
        for (int i = 0; i < frameRate; ++i) runtime.frame(1.0 / frameRate);
        EXPECT_NEAR(y(&o), 3, 1e-3f) << frameRate << " fps";
    }
    runtime.time().setTimeScale(0);
    frames(10);
    EXPECT_NEAR(y(&o), 3, 1e-3f) << "stands still while paused";
}

INSTANTIATE_TEST_SUITE_P(Tags, BubbleTest,
                         ::testing::Values(BurstCase{"pos", true}, BurstCase{"box", true}, BurstCase{"Player", true},
                                           BurstCase{"PlayerIce", true}, BurstCase{"Ground", false},
                                           BurstCase{"watter", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(BubbleTest, DestroyMeWithoutBongBongIgnoresBoxesAndEndsAfterItsTime) {
    obstacle(tags::kBox);
    Object& o = shortLived("timed");
    // Inside the obstacle from the start, so a reaction to boxes would end it well before its
    // second is up.
    o.transform().setPosition({0, 2.5f, 0});
    o.addComponent<DestroyMe>()->aliveTime = 1;
    Ref<DestroyMe> alive = o.getComponent<DestroyMe>();
    frames(58);
    EXPECT_TRUE(alive) << "inside a box";
    frames(4);
    EXPECT_FALSE(alive);
}

TEST_F(BubbleTest, DestroyMeWithBongBongBurstsOnABoxAndNeverEndsByItself) {
    Object& o = shortLived("held");
    auto* d = o.addComponent<DestroyMe>();
    d->aliveTime = 0.5f;
    // Setting bongBong changes what ends the object: its time no longer does, a box does. The 120
    // frames below are four times aliveTime.
    d->bongBong = &o;
    d->Effect = oneObject("burst");
    Ref<DestroyMe> alive = d;
    frames(120);
    EXPECT_TRUE(alive);
    crate(0, 0.2f);
    frames(3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("burst"), 1);
}

TEST_F(BubbleTest, DestroyLvEndsWithItsEffectAfterWholeSeconds) {
    Object& o = runtime.createObject("lv");
    o.transform().setPosition({4, 2, 0});
    auto* d = o.addComponent<DestroyLv>();
    d->aliveTime = 2;
    d->Effect = oneObject("burst");
    Ref<DestroyLv> alive = d;
    // Two seconds are 120 frames; the checks at 119 and 121 leave one frame on either side.
    frames(119);
    EXPECT_TRUE(alive);
    frames(2);
    EXPECT_FALSE(alive);
    ASSERT_EQ(count("burst"), 1);
    EXPECT_EQ(runtime.findWithTag("burst")->transform().position(), (Vec3{4, 2, 0}));
}

}  // namespace
}  // namespace ef::game::test
