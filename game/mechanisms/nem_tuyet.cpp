#include "game/mechanisms/nem_tuyet.h"

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/physics/disc_collider2d.h"
#include "game/mechanisms/snow_ball.h"

namespace ef::game {

void nemTuyet::describe(ClassBuilder<nemTuyet>& c) {
    c.field("snow", &nemTuyet::snow)
        .field("snowBall1", &nemTuyet::snowBall1)
        .method("pNemTuyet", &nemTuyet::pNemTuyet)
        .sequence("changAnim", &nemTuyet::changAnim);
}

void nemTuyet::onStart() {
    anim_ = object().getComponent<Animator>();
    makeSnowball();
}

void nemTuyet::makeSnowball() {
    if (!missing_.check(snow && snowBall1, *this, "a thrower needs snow and snowBall1; its hand stays empty")) return;
    const Transform& hand = snowBall1->transform();
    if (runtime().instantiate(snow, hand.position(), hand.rotation(), &transform())) held_ = snowBall::SB;
}

// The class-wide snowBall::SB is the snowball created last in the scene, which with
// two throwers may be in the other's hand: each throws the one it made.
void nemTuyet::pNemTuyet() {
    if (snowBall* ball = held_.get()) {
        held_.reset();
        ball->setEnabled(true);
        if (auto* collider = ball->object().getComponent<DiscCollider2D>()) collider->setEnabled(true);
        ball->transform().setParent(nullptr, true);
    }
    startSequence(changAnim(), "changAnim");
}

Sequence nemTuyet::changAnim() {
    if (Animator* a = anim_.get()) a->setEnabled(false);
    co_await waitSeconds(kFrozenSeconds);
    if (Animator* a = anim_.get()) a->setEnabled(true);
    makeSnowball();
}

}  // namespace ef::game
