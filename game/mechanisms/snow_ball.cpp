/*
 * Moves the ball through its transform while the component is enabled. onStart turns the component
 * and its collider off, so flight needs both switched on afterwards; with index -4, half a second
 * then moves it 2 units toward negative x.
 */
#include "game/mechanisms/snow_ball.h"

#include "engine/core/runtime.h"
#include "engine/physics/disc_collider2d.h"
#include "game/core/tags.h"

namespace ef::game {

void snowBall::describe(ClassBuilder<snowBall>& c) { c.field("index", &snowBall::index); }

void snowBall::onStart() {
    setEnabled(false);
    if (auto* collider = object().getComponent<DiscCollider2D>()) collider->setEnabled(false);
}

void snowBall::onFrame() { transform().setPosition(transform().position() + Vec3{index, 0, 0} * gameTime().deltaTime()); }

void snowBall::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag(tags::kGround)) runtime().destroy(object());
}

}  // namespace ef::game
