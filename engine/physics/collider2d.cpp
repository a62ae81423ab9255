/*
 * Passes a collider's enabling, disabling, destruction and shape changes on to the PhysicsWorld,
 * and finds the attached body through the collider's state.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace ef {

Body2D* Collider2D::attachedBody() const { return state_ && state_->owner ? state_->owner->component : nullptr; }

void Collider2D::shapeChanged() {
    if (state_) world_->syncCollider(*state_);
}

void Collider2D::onEnabled() {
    if (PhysicsWorld* w = runtime().system<PhysicsWorld>()) w->addCollider(*this);
}

void Collider2D::onDisabled() {
    if (state_) world_->removeCollider(*this);
}

void Collider2D::onDestroyed() {
    // Tests world_, not state_, so this call does not depend on the collider being simulated.
    if (world_) world_->colliderDestroyed(*this);
}

}  // namespace ef
