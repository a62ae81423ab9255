// Laser beams and patrolling objects.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "game/mechanisms/around_me.h"
#include "game/mechanisms/gat_can.h"
#include "game/mechanisms/tia_laze.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace ef::game::test {
namespace {

constexpr float kBeamY = 0.4f;  // through the characters' discs

class LaserTest : public MechanismTest {
protected:
    // Gives characters and boxes a floor at y 0 to stand on, below the height of the beam.
    LaserTest() { block("floor", -20, 20, 0); }

    // An emitter at x -1 whose ray starts at x 0 and points right.
    tiaLaze& laser() {
        Object& o = runtime.createObject("emitter");
        o.transform().setPosition({-1, kBeamY, 0});
        auto* line = o.addComponent<LineRenderer>();
        line->setPositionCount(2);
        // Puts the end point on the emitter, so a beam that has not been drawn reads -1 in
        // beamEnd().
        line->setPosition(1, {-1, kBeamY, 0});
        auto* beam = o.addComponent<tiaLaze>();
        // The ray starts at pos2 and heads towards pos1, here from x 0 to the right. Swapping the
        // two would turn it round.
        beam->pos2 = &marker("pos2", {0, kBeamY, 0}, &o);
        beam->pos1 = &marker("pos1", {1, kBeamY, 0}, &o);
        return *beam;
    }
    // The x alone is enough, because the beams here are horizontal.
    static float beamEnd(const tiaLaze& beam) { return beam.object().getComponent<LineRenderer>()->position(1).x; }
};

TEST_F(LaserTest, HitMarksTheCharacterAndItsLaserDeathRuns) {
    auto& beam = laser();
    auto& ice = character<IceController>(6, 0);
    // Without this switch the hit would only set dieLaze and the character would live.
    ice.coLaze = true;
    frames(2);
    EXPECT_NEAR(beamEnd(beam), 6 - kCharacterRadius, 0.01f) << "drawn up to the character";
    EXPECT_EQ(beam.object().getComponent<LineRenderer>()->position(0), (Vec3{-1, kBeamY, 0})) << "from the emitter";
    EXPECT_TRUE(IceController::Die);
    EXPECT_TRUE(logs.contains("die"));
    EXPECT_FALSE(FireController::dieLaze);
}

TEST_F(LaserTest, ABoxInFrontShieldsTheCharacterAndStopsTheBeam) {
    auto& beam = laser();
    character<FireController>(6, 0).colaze = true;
    // The box is 0.8 wide, so its near face is at 3 - 0.4 = 2.6, where the beam has to end.
    crate(3, 0.4f);
    frames(10);
    EXPECT_NEAR(beamEnd(beam), 2.6f, 0.01f);
    EXPECT_FALSE(FireController::dieLaze);
    EXPECT_FALSE(FireController::Die);
}

TEST_F(LaserTest, KeepsItsLastLengthWhenTheRayHitsNothing) {
    auto& beam = laser();
    Object& box = crate(3, 0.4f);
    frames(10);
    ASSERT_NEAR(beamEnd(beam), 2.6f, 0.01f);
    // No character was placed and the floor lies below the ray, so nothing is left to hit. The end
    // point must stay at 2.6 instead of jumping back or out to a distance.
    runtime.destroy(box);
    frames(5);
    EXPECT_NEAR(beamEnd(beam), 2.6f, 0.01f);
}

TEST_F(LaserTest, BeamsALeverSwitchesOffNeitherDrawNorKill) {
    Object& leverObject = runtime.createObject("lever");
    leverObject.transform().setRotation(Quat::fromEulerZ(20));  // tipped counter-clockwise: beams off
    auto* lever = leverObject.addComponent<gatCan>();
    auto& first = laser();
    auto& second = laser();
    lever->tia = &first.object();
    lever->tia2 = &second.object();
    auto& fire = character<FireController>(6, 0);
    // Armed and standing in line with both beams, so only the lever keeps the character alive for
    // the 30 frames.
    fire.colaze = true;
    frames(30);
    EXPECT_FALSE(FireController::Die);
    EXPECT_EQ(beamEnd(first), -1) << "not drawn on";
    // Tips the lever the other way. The character has not moved, so its death within two frames
    // shows that a beam is on again.
    leverObject.transform().setRotation(Quat::fromEulerZ(-20));
    frames(2);
    EXPECT_TRUE(FireController::Die);
}

// Runs aroundMe with markers, where it moves between two ends, and without them, where it spins.
class PatrolTest : public MechanismTest {
protected:
    // A patrol at x 0 between pos1 at x -2 and pos2 at x 2.
    aroundMe& patrol(bool enemy) {
        Object& o = runtime.createObject("enemy");
        auto* p = o.addComponent<aroundMe>();
        p->pos1 = &marker("pos1", {-2, 0, 0}, &o);
        p->pos2 = &marker("pos2", {2, 0, 0}, &o);
        p->enemy = enemy;
        // Two units a second, so the 30 frames between samples cover one unit.
        p->speed = 2;
        return *p;
    }
};

TEST_F(PatrolTest, HeadsForPos1FirstAndMirrorsAtEachEndOnlyAsAnEnemy) {
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy ? "enemy" : "not an enemy");
        auto& p = patrol(enemy);
        std::vector<float> xs;
        std::vector<float> scales;
        for (int i = 0; i < 8; ++i) {
            frames(30);  // half a second: one unit
            xs.push_back(x(&p.object()));
            scales.push_back(p.transform().localScale().x);
        }
        const float turned = enemy ? -1.0f : 1.0f;
        // Starting from 0, it reaches pos1 at the second sample and pos2 at the sixth. An enemy is
        // therefore mirrored in samples 2 to 5 and back to scale 1 from the sixth on; anything
        // else keeps scale 1 throughout.
        const std::vector<float> expected{-1, -2, -1, 0, 1, 2, 1, 0};
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "half second " << i + 1 << "; markers stay where they were placed";
        EXPECT_EQ(scales, (std::vector<float>{1, turned, turned, turned, turned, 1, 1, 1}));
        runtime.destroy(p.object());
        // Gives the destruction a frame to take effect before the next patrol is built.
        frames(1);
    }
}

// z degrees per sixtieth of a second, at every frame rate.
TEST_F(PatrolTest, WithoutMarkersItSpinsByTimeWhateverTheFrameRate) {
    Object& o = runtime.createObject("spinner");
    o.addComponent<aroundMe>()->z = 3;
    for (int frameRate : {60, 30, 144}) {
        o.transform().setRotation({});
        // Plays a sixth of a second, in 10, 5 or 24 frames. At 3 degrees per sixtieth that is 10
        // times 3, or 30 degrees, at each rate.
        for (int i = 0; i < frameRate / 6; ++i) runtime.frame(1.0 / frameRate);
        EXPECT_NEAR(o.transform().rotation().eulerZ(), 30, 1e-3) << frameRate << " fps";
    }
    runtime.time().setTimeScale(0);
    frames(10);
    EXPECT_NEAR(o.transform().rotation().eulerZ(), 30, 1e-3) << "stands still while paused";
}

}  // namespace
}  // namespace ef::game::test
