#include <gtest/gtest.h>

#include "engine/physics/collision2d.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {
namespace {

// Notes whether a contact of this physics step holds the character from below.
struct Footing : Component {
    static constexpr const char* kClassName = "Footing";
    bool held = false;
    void onCollisionBegin(const Collision2D& c) override { look(c); }
    void onCollisionContinue(const Collision2D& c) override { look(c); }
    void look(const Collision2D& c) {
        for (const Contact2D& p : c.contacts) held = held || p.normal.y > 0.5f;
    }
};

// A lift that code moves up and down between two heights, by frame time.
struct Shuttle : Component {
    static constexpr const char* kClassName = "Shuttle";
    float low = 0, high = 0;
    bool rising = true;
    void onFrame() override {
        Vec3 p = transform().position();
        p.y += (rising ? 1.0f : -1.0f) * gameTime().deltaTime();
        if (p.y >= high) p.y = high, rising = false;
        if (p.y <= low) p.y = low, rising = true;
        transform().setPosition(p);
    }
};

// A long run back and forth over adjacent ground pieces, a step, the partner
// and a lift, at uneven frame times, jumping again and again with key presses
// of one to twelve frames: every press made while standing jumps.
class JumpReliabilityTest : public LevelTest {};

TEST_F(JumpReliabilityTest, EveryPressWhileStandingJumps) {
    for (int i = 0; i < 10; ++i) block("piece " + std::to_string(i), -20.0f + 2 * i, -18.0f + 2 * i, 0);
    block("step", -6, -4, 1);
    block("wall left", -22, -20, 10, 12);
    block("wall right", 12, 14, 10, 12);
    block("floor right", 0, 12, -3);
    Object& lift = runtime.createObject("lift");
    lift.setTag(tags::kGround);
    lift.transform().setPosition({3, -3.2f, 0});
    lift.addComponent<Body2D>()->setBodyType(BodyType::Kinematic);
    lift.addComponent<RectCollider2D>()->setSize({2.5f, 0.35f});
    auto* shuttle = lift.addComponent<Shuttle>();
    shuttle->low = -3.2f;
    shuttle->high = -0.2f;
    auto& fire = character<FireController>(-10, 0);
    character<IceController>(-14, 0);  // the partner, in the way
    auto* feet = fire.object().addComponent<Footing>();

    const double frameTimes[] = {1.0 / 144, 1.0 / 60, 1.0 / 45, 1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 75};
    int step = 0;
    auto frame = [&] {
        feet->held = false;
        runtime.frame(frameTimes[step++ % std::size(frameTimes)]);
    };
    Input& keys = runtime.input();
    Key dir = Key::RightArrow;
    keys.pressKey(dir);
    int presses = 0, dropped = 0, standing = 0, lastPress = 0;
    for (int f = 0; f < 60 * 120; ++f) {
        const float x = positionOf(fire).x;
        if ((x > 11 && dir == Key::RightArrow) || (x < -19 && dir == Key::LeftArrow) || f % 257 == 0) {
            keys.releaseKey(dir);
            dir = dir == Key::RightArrow ? Key::LeftArrow : Key::RightArrow;
            keys.pressKey(dir);
        }
        frame();
        standing = feet->held ? standing + 1 : (std::abs(vy(fire)) < 0.2f ? standing : 0);
        if (standing < 4 || f - lastPress < 20) continue;
        ++presses;
        lastPress = f;
        keys.pressKey(Key::UpArrow);
        bool jumped = false;
        for (int k = 0; k <= f % 12; ++k, ++f) {
            frame();
            jumped = jumped || vy(fire) > 4;
        }
        keys.releaseKey(Key::UpArrow);
        if (!jumped) ADD_FAILURE() << "press " << presses << " at x " << positionOf(fire).x << " did not jump";
        dropped += jumped ? 0 : 1;
        standing = 0;
    }
    EXPECT_GT(presses, 50);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace ef::game::test
