/*
 * Checks where the level camera aims and how it gets there. Each test places the fire and ice
 * characters, creates a camera with its own smoothing and bounds, feeds touches through the
 * runtime's input and steps frames. The target follows the characters while a control is held,
 * moves against a drag on open sky and otherwise stays where it was. The bounds limit it, and the
 * camera's own position then trails it with game time. InputManager::fire is static and says whom
 * to follow, so tests that depend on it set it first.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/level/camera_follow_player.h"
#include "tests/game/scenarios/level_fixture.h"

namespace ef::game::test {
namespace {

// The middle of btnD, which the fixture places from (50, 600) to (150, 700).
constexpr Vec2 kControlCentre{100, 650};  // design pixels
constexpr Vec2 kOpenSky{700, 300};        // no control there
constexpr int kFinger = 1;

// Tags both characters and builds one button on a UI canvas, so that a touch can land on a control
// or miss it. The character objects are members and therefore exist before the constructor body
// tags them.
class CameraTest : public LevelTest {
protected:
    CameraTest() {
        fireObject.setTag(tags::kFire);
        iceObject.setTag(tags::kIce);
        Object& canvas = runtime.createObject("canvas");
        canvas.setLayer(Object::kUiLayer);
        canvas.addComponent<UiCanvas>();
        Object& control = runtime.createObject("btnD", &canvas.transform());
        control.setLayer(Object::kUiLayer);
        auto* rect = control.addComponent<UiRect>();
        rect->setPosition({50, 600});
        rect->setSize({100, 100});
        control.addComponent<UiImage>();
        control.addComponent<UiButton>();
    }

    // Call this after place(), since the camera takes its first target from where the characters
    // stand. The default bounds of 100 either way are wide enough not to interfere; tests of the
    // bounds pass their own x limits.
    cameraFollowPlayer& camera(float smoothing = 2, float lowX = -100, float highX = 100) {
        Object& o = runtime.createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -10});
        o.addComponent<Camera>();
        auto* follow = o.addComponent<cameraFollowPlayer>();
        follow->smoothing = smoothing;
        follow->lowX = lowX;
        follow->highX = highX;
        follow->lowY = -100;
        follow->highY = 100;
        return *follow;
    }
    void place(Vec2 fire, Vec2 ice) {
        fireObject.transform().setPosition(fire);
        iceObject.transform().setPosition(ice);
    }
    void holdControl() { runtime.input().pointer(kFinger, PointerPhase::Down, kControlCentre); }
    void letGo() { runtime.input().pointer(kFinger, PointerPhase::Up, kControlCentre); }

    Object& fireObject = runtime.createObject("PlayerRBoy");
    Object& iceObject = runtime.createObject("PlayerBGirl");
};

struct SpreadCase {
    const char* name;
    Vec2 ice;        // the fire character stands at (0, 0) and has the input
    Vec2 target;
};

class CameraSpreadTest : public CameraTest, public ::testing::WithParamInterface<SpreadCase> {};

// The pair counts as close when it is less than 16 apart in x and less than 5 in y, and the target
// is then the midpoint: (15.9, 4.9) gives (7.95, 2.45). At exactly 16 or 5, on either side, the
// target is the active character at (0, 0). The camera keeps its own z of -10.
TEST_P(CameraSpreadTest, HeldControlCentresOnClosePairAndFollowsTheActiveOneWhenFar) {
    InputManager::fire = true;
    place({0, 0}, GetParam().ice);
    auto& cam = camera();
    frames(1);
    holdControl();
    frames(3);
    EXPECT_NEAR(cam.target().x, GetParam().target.x, 1e-4f);
    EXPECT_NEAR(cam.target().y, GetParam().target.y, 1e-4f);
    EXPECT_EQ(cam.target().z, -10);
}

INSTANTIATE_TEST_SUITE_P(Spreads, CameraSpreadTest,
                         ::testing::Values(SpreadCase{"CloseTogether", {15.9f, 4.9f}, {7.95f, 2.45f}},
                                           SpreadCase{"SixteenApartInX", {16, 0}, {0, 0}},
                                           SpreadCase{"SixteenApartLeftward", {-16, 0}, {0, 0}},
                                           SpreadCase{"FiveApartInY", {0, 5}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The active character is moved without a touch, and the target must not follow even after 30
// frames. After the swap a held control sends it to the ice character at x = 20, not to a
// midpoint, because the two are 25 apart.
TEST_F(CameraTest, WithoutATouchTheTargetStaysAndSwappingMovesItOnTheNextHeldStep) {
    InputManager::fire = true;
    place({0, 0}, {20, 0});
    auto& cam = camera();
    frames(1);
    EXPECT_EQ(cam.target().x, 0) << "starts on the active character";
    fireObject.transform().setPosition({-5, -5, 0});  // carried away
    frames(30);
    EXPECT_EQ(cam.target().x, 0);
    EXPECT_EQ(cam.target().y, 0);
    InputManager::fire = false;
    holdControl();
    frames(2);
    EXPECT_NEAR(cam.target().x, 20, 1e-4f);
}

// Press and move come in separate frames, so the drag has a starting point to be measured from. It
// runs 64 pixels in x only, so y must not change.
TEST_F(CameraTest, DragAwayFromAControlPansAgainstTheDrag) {
    place({0, 0}, {1, 0});
    auto& cam = camera();
    frames(1);
    runtime.input().pointer(kFinger, PointerPhase::Down, kOpenSky);
    frames(1);
    runtime.input().pointer(kFinger, PointerPhase::Move, {kOpenSky.x + 64, kOpenSky.y});
    frames(1);
    EXPECT_LT(cam.target().x, 0) << "dragging right moves the view left";
    EXPECT_NEAR(cam.target().y, 0, 1e-4f);
}

// The midpoint, x = 30.25, lies beyond both limits. With lowX at 5 and highX at 3 the result is 3,
// so the upper limit is applied last. With both at 0 the camera cannot move sideways, however long
// the control is held.
TEST_F(CameraTest, BoundsWinOverTheTarget) {
    place({30, 0}, {30.5f, 0});
    auto& crossed = camera(2, 5, 3);  // lowX above highX: highX wins
    frames(1);
    holdControl();
    frames(3);
    EXPECT_EQ(crossed.target().x, 3);
    // The finger is lifted so that the second camera sees a fresh press and not one left over from
    // the first.
    letGo();
    runtime.destroy(crossed.object());
    frames(1);
    auto& fixed = camera(2, 0, 0);
    frames(1);
    holdControl();
    frames(60);
    EXPECT_EQ(fixed.object().transform().position().x, 0) << "never sideways";
}

// A time scale of 0 stops the camera's movement even though frames go on, and it sets off again
// once the scale is back at 1.
TEST_F(CameraTest, PausedCameraStandsStill) {
    place({8, 0}, {8.5f, 0});
    auto& cam = camera();
    frames(1);
    runtime.time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(cam.object().transform().position().x, 0);
    runtime.time().setTimeScale(1);
    frames(10);
    EXPECT_GT(cam.object().transform().position().x, 0);
}

// 0.03 per sixtieth of a second: 67 frames at 60 a second, the same time at other rates.
TEST_F(CameraTest, SmoothingDriftsToTwoInSixtySevenSixtiethsOfASecond) {
    place({8, 0}, {8.5f, 0});
    auto& cam = camera(0);
    struct Case {
        int frameRate, framesToTwo;
    };
    // At 60 frames a second 2 / 0.03 is 66.7, so the 67th frame gets there. At 30 a frame adds
    // 0.06 and it takes 34; at 120 it adds 0.015 and takes 134.
    for (Case c : {Case{60, 67}, Case{30, 34}, Case{120, 134}}) {
        cam.smoothing = 0;
        // Stops one frame short, so the checks pin down the exact frame in which 2 is reached.
        for (int i = 1; i < c.framesToTwo; ++i) runtime.frame(1.0 / c.frameRate);
        EXPECT_LT(cam.smoothing, 2) << c.frameRate << " fps";
        runtime.frame(1.0 / c.frameRate);
        // 67 steps of 0.03 would make 2.01, so equality also shows that the value is capped at 2.
        EXPECT_EQ(cam.smoothing, 2) << c.frameRate << " fps";
    }
    frames(10);
    EXPECT_EQ(cam.smoothing, 2);
}

}  // namespace
}  // namespace ef::game::test
