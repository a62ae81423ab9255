/*
 * Moves an object between two markers, or spins it in place when the first marker is unset.
 * onStart picks the first goal, and onFrame then either spins or hands over to patrol(), which
 * swaps the goal on arrival.
 */
#include "game/mechanisms/around_me.h"

#include "engine/core/runtime.h"
#include "game/mechanisms/step_toward.h"

namespace ef::game {
namespace {
// The runtime's vector equality: a squared distance below 1e-10.
bool samePlace(Vec3 a, Vec3 b) {
    // The limit is on the squared distance, so points closer than about 0.00001 units count as
    // equal.
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
}  // namespace

void aroundMe::describe(ClassBuilder<aroundMe>& c) {
    c.field("z", &aroundMe::z)
        .field("pos1", &aroundMe::pos1)
        .field("pos2", &aroundMe::pos2)
        .field("enemy", &aroundMe::enemy)
        .field("speed", &aroundMe::speed)
        .method("flip", &aroundMe::flip);
}

void aroundMe::onStart() {
    if (!pos1) return;
    detachMarker(pos1);
    detachMarker(pos2);
    pos_ = pos1;
}

// z is a spin per reference frame; nothing moves while the game is paused.
void aroundMe::onFrame() {
    if (gameTime().timeScale() == 0) return;
    if (!pos1) {
        // With z at 3 and referenceFrames() at 2, the object turns 6 degrees in this frame.
        const float degrees = static_cast<float>(z) * gameTime().referenceFrames();
        transform().setLocalRotation(transform().localRotation() * Quat::fromEulerZ(degrees));
        return;
    }
    patrol();
}

void aroundMe::patrol() {
    if (!missing_.check(pos2 && pos_, *this, "a patrol needs pos2; it stands still")) return;
    stepToward(ObjectRef(&object()), pos_, gameTime().deltaTime() * speed);
    // Read after the step, so an arrival turns the object round in the same frame.
    const Vec3 here = transform().position();
    if (samePlace(here, pos1->transform().position())) {
        pos_ = pos2;
        if (enemy) flip();
    }
    if (samePlace(here, pos2->transform().position())) {
        pos_ = pos1;
        if (enemy) flip();
    }
}

void aroundMe::flip() {
    faceRight_ = !faceRight_;
    Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().setLocalScale(s);
}

}  // namespace ef::game
