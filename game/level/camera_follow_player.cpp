/*
 * Moves the level camera in two stages: input sets a target position, and each physics step eases
 * the camera part of the way there. The step first decides whether the held pointer means
 * following the characters, panning or nothing, then clamps the target, then moves. The frame
 * callback only drifts the easing strength toward its full value.
 */
#include "game/level/camera_follow_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/tags.h"
#include "game/level/input_manager.h"

namespace ef::game {

void cameraFollowPlayer::describe(ClassBuilder<cameraFollowPlayer>& c) {
    c.field("camDis", &cameraFollowPlayer::camDis)
        .field("smoothing", &cameraFollowPlayer::smoothing)
        .field("lowX", &cameraFollowPlayer::lowX)
        .field("highX", &cameraFollowPlayer::highX)
        .field("lowY", &cameraFollowPlayer::lowY)
        .field("highY", &cameraFollowPlayer::highY);
}

const ObjectRef& cameraFollowPlayer::activeCharacter() const { return InputManager::fire ? Pfire : Pwater; }

void cameraFollowPlayer::onStart() {
    Pfire = runtime().findWithTag(tags::kFire);
    Pwater = runtime().findWithTag(tags::kIce);
    cam_ = Camera::main();
    camDis = 10;
    const Vec3 here = transform().position();
    const Object* active = activeCharacter().get();
    const Vec3 p = active ? active->transform().position() : here;
    // Only x and y come from the character; the camera keeps its own z here and in the later
    // targets.
    targetCamPos_ = {p.x, p.y, here.z};
}

void cameraFollowPlayer::onFrame() {
    const float drift = kSmoothingDrift * gameTime().unscaledReferenceFrames();
    // The min and max stop the drift exactly at 2. Starting from 0 at 0.03 per reference frame,
    // that takes about 67 frames.
    if (smoothing < kFullSmoothing) smoothing = std::min(smoothing + drift, kFullSmoothing);
    else if (smoothing > kFullSmoothing) smoothing = std::max(smoothing - drift, kFullSmoothing);
}

Vec3 cameraFollowPlayer::pointerWorld(Vec2 screen) const {
    const Camera* cam = cam_.get();
    // Without a camera both drag points are the origin, so a drag moves nothing.
    return cam ? cam->screenToWorld({screen.x, screen.y, camDis}) : Vec3{};
}

// A frame may have no physics step: a press is taken at the first step that
// sees the pointer down, and a new press once per frame.
bool cameraFollowPlayer::primaryWentDown() {
    const bool down = input().primaryPointer().has_value();
    bool pressed = down && !sawDown_;
    const unsigned long long frame = gameTime().frameCount();
    // Scanning the events catches a release and new press between two steps, which sawDown_ alone
    // would miss. The frame check keeps a second step in the same frame from taking the same press
    // again.
    if (down && frame != pressFrame_)
        for (const PointerEvent& e : input().pointerEvents())
            pressed = pressed || (e.primary && e.phase == PointerPhase::Down);
    if (pressed) pressFrame_ = frame;
    sawDown_ = down;
    return pressed;
}

bool cameraFollowPlayer::primaryPressTaken(const UiSystem* ui) const {
    if (!ui) return false;
    for (const PointerEvent& p : input().heldPointers())
        if (p.primary) return ui->pressTaken(p.pointerId);
    return false;
}

void cameraFollowPlayer::onPhysicsStep() {
    const UiSystem* ui = runtime().system<UiSystem>();
    selBtn_ = ui ? ui->selectedObject() : nullptr;
    const std::optional<Vec2> pointer = input().primaryPointer();
    // Has to run on each step, even with no pointer, to keep sawDown_ current. It returns true
    // only while the pointer is down, so the dereference is valid.
    if (primaryWentDown()) mouse1_ = pointerWorld(*pointer);
    if (pointer) {
        const Object* selected = selBtn_.get();
        if (selected && selected->layer() == Object::kUiLayer) {
            follow();
        } else if (!primaryPressTaken(ui)) {  // a press on a pop-up leaves the view alone
            mouse2_ = pointerWorld(*pointer);
            // Measured from the point grabbed at the press, so the offset shrinks to zero as the
            // camera brings that point back under the finger. A finger going from world x 5 to 8
            // gives 3 and moves the target 3 to the left.
            dir_ = {mouse2_.x - mouse1_.x, mouse2_.y - mouse1_.y};
            targetCamPos_ = {targetCamPos_.x - dir_.x, targetCamPos_.y - dir_.y, transform().position().z};
        }
    }
    // Clamping the stored target keeps a drag past the edge from piling up distance that a drag
    // back would first have to undo.
    clampTarget();
    // At smoothing 2 and a step of 0.02 seconds t is 0.04, so the camera covers 4% of the
    // remaining way; the cap at 1 prevents overshoot.
    const float t = std::clamp(smoothing * gameTime().deltaTime(), 0.0f, 1.0f);
    const Vec3 here = transform().position();
    transform().setPosition(here + (targetCamPos_ - here) * t);
}

void cameraFollowPlayer::follow() {
    const Object* f = Pfire.get();
    const Object* w = Pwater.get();
    if (!f || !w) return;
    const Vec3 pf = f->transform().position();
    const Vec3 pw = w->transform().position();
    const float z = transform().position().z;
    // Gaps of 10 in x and 3 in y aim at the midpoint; a gap of 16 in x or 5 in y is already too
    // far and aims at the active character.
    if (std::fabs(pf.x - pw.x) >= kFarX || std::fabs(pf.y - pw.y) >= kFarY) {
        const Vec3 p = InputManager::fire ? pf : pw;
        targetCamPos_ = {p.x, p.y, z};
    } else {
        targetCamPos_ = {(pw.x + pf.x) * 0.5f, (pw.y + pf.y) * 0.5f, z};
    }
}

void cameraFollowPlayer::clampTarget() {
    if (targetCamPos_.x < lowX) targetCamPos_.x = lowX;
    if (targetCamPos_.x > highX) targetCamPos_.x = highX;
    if (targetCamPos_.y < lowY) targetCamPos_.y = lowY;
    if (targetCamPos_.y > highY) targetCamPos_.y = highY;
}

}  // namespace ef::game
