#pragma once
// The level camera: follows the characters while an on-screen control is held,
// pans while a finger drags over the level, keeps its target otherwise (a
// finger on a pop-up or another graphic of the user interface), eases toward
// the target and stays inside the bounds set in the scene.
#include "engine/core/component.h"

namespace ef {
class Camera;
class UiSystem;
}

namespace ef::game {

class cameraFollowPlayer : public Component {
public:
    static constexpr const char* kClassName = "cameraFollowPlayer";
    static void describe(ClassBuilder<cameraFollowPlayer>& c);

    static constexpr float kFarX = 16;           // this far apart in x (or kFarY in y): follow the active one
    static constexpr float kFarY = 5;
    static constexpr float kFullSmoothing = 2;
    static constexpr float kSmoothingDrift = 0.03f;  // per reference frame, unscaled

    float camDis = 10;  // depth of screen points turned into world points
    float smoothing = 0;
    float lowX = 0, highX = 0;
    float lowY = -2, highY = 2;
    ObjectRef Pfire, Pwater;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    Vec3 target() const { return targetCamPos_; }

private:
    const ObjectRef& activeCharacter() const;
    Vec3 pointerWorld(Vec2 screen) const;
    bool primaryWentDown();
    bool primaryPressTaken(const UiSystem* ui) const;
    void follow();
    void clampTarget();

    Vec3 mouse1_{}, mouse2_{};
    Vec2 dir_{};
    Ref<Camera> cam_;
    Vec3 targetCamPos_{};
    ObjectRef selBtn_;
    bool sawDown_ = false;               // the primary pointer was down at the previous step
    unsigned long long pressFrame_ = 0;  // frame of the last press taken
};

}  // namespace ef::game
