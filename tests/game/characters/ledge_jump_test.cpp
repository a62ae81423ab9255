#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "tests/game/scenarios/frame_rates.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {
namespace {

// Ground pieces side by side as levels lay them (two units deep), a ledge of
// ground on them and a wall of a level's kind (one unit wide, ten high) at
// each end; the character as the level template makes it (disc under the
// origin, the collider's own friction).
class LedgeTest : public LevelTest, public ::testing::WithParamInterface<FrameRates> {
protected:
    static constexpr float kLedgeLeft = 4, kLedgeRight = 12, kWallFace = 16;

    LedgeTest() {
        for (int i = 0; i < 16; ++i) block("ground " + std::to_string(i), -16.0f + 2 * i, -14.0f + 2 * i, 0, 2);
        block("wall left", -17, -16, 10, 12);
        block("wall right", kWallFace, kWallFace + 1, 10, 12);
    }

    FireController& levelCharacter(float x) {
        auto& fire = character<FireController>(x, 0);
        auto* disc = fire.object().getComponent<DiscCollider2D>();
        disc->setOffset({0, -0.2f});
        disc->setFriction(0.4f);
        return fire;
    }

    // Frames at the display's rates until `done` holds or `seconds` have passed.
    bool runUntil(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds; ++frame_) {
            const double dt = GetParam().frameSeconds(frame_);
            runtime.frame(dt);
            t += dt;
            if (done()) return true;
        }
        return false;
    }
    void run(double seconds) { runUntil(seconds, [] { return false; }); }
    void hold(Key key, bool down) { down ? keys().pressKey(key) : keys().releaseKey(key); }

    long frame_ = 0;
};

// One long run of running jumps onto ledges 1.5 and 2 high, taken off from
// right at the side to two units before it, at each display rate: each rises
// as a standing jump does, lands on top, and a jump pressed there happens.
TEST_P(LedgeTest, RunningJumpsOntoALedgeGetOnTopAndJumpAgain) {
    Object& ledge = block("ledge", kLedgeLeft, kLedgeRight, 1, 1);
    auto& fire = levelCharacter(-6);
    const float jumpHeight = FireController::kJumpSpeed * FireController::kJumpSpeed / (2 * 9.81f);
    int attempts = 0, onTop = 0, jumpedAgain = 0;
    float peak = 0;  // highest rise above a take-off
    std::ostringstream failed;
    for (float height : {1.5f, 2.0f, 1.5f, 2.0f}) {
        ledge.transform().setPosition({(kLedgeLeft + kLedgeRight) / 2, height / 2, 0});
        ledge.getComponent<RectCollider2D>()->setSize({kLedgeRight - kLedgeLeft, height});
        run(1);
        for (int k = 0; k <= 20; ++k, ++attempts) {
            const float takeOff = 0.1f * k;  // the collider's front this far before the ledge's side
            hold(Key::RightArrow, true);
            runUntil(5, [&] { return positionOf(fire).x + kCharacterRadius >= kLedgeLeft - takeOff; });
            const float start = positionOf(fire).y;
            hold(Key::UpArrow, true);
            run(0.1);
            hold(Key::UpArrow, false);
            runUntil(1.0, [&] {
                peak = std::max(peak, positionOf(fire).y - start);
                return false;
            });
            hold(Key::RightArrow, false);
            run(0.3);
            const bool top = positionOf(fire).y > height && std::fabs(vy(fire)) < 0.2f;
            onTop += top;
            if (top) {
                hold(Key::UpArrow, true);
                const bool jumped = runUntil(0.1, [&] { return vy(fire) > 4; });
                hold(Key::UpArrow, false);
                jumpedAgain += jumped;
                if (!jumped) failed << " no jump on the " << height << " ledge after take-off " << takeOff << ";";
                run(1.2);
            } else {
                failed << " not on the " << height << " ledge after take-off " << takeOff << " (x "
                       << positionOf(fire).x << " y " << positionOf(fire).y << ");";
            }
            hold(Key::LeftArrow, true);  // back down off the ledge's side, to the start
            runUntil(8, [&] { return positionOf(fire).x < -6; });
            hold(Key::LeftArrow, false);
            run(0.5);
        }
    }
    std::cout << GetParam().name << ": " << onTop << " of " << attempts << " on top, " << jumpedAgain
              << " jumped again, highest rise " << peak << "\n";
    EXPECT_LT(peak, jumpHeight + 0.05f) << "a running jump rises no higher than a standing one";
    EXPECT_EQ(onTop, attempts) << failed.str();
    EXPECT_EQ(jumpedAgain, attempts) << failed.str();
}

INSTANTIATE_TEST_SUITE_P(Displays, LedgeTest, ::testing::ValuesIn(displayFrameRates()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ef::game::test
