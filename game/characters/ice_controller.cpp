/*
 * Registers the shared members plus coLaze, and handles contacts that end.
 */
#include "game/characters/ice_controller.h"

namespace ef::game {

void IceController::describe(ClassBuilder<IceController>& c) {
    describeShared(c);
    c.field("coLaze", &IceController::coLaze);
}

void IceController::onContactEnded(std::string_view tag) {
    if (tag != tags::kSnow && tag != tags::kFreeze) return;
    playerSpeed_ = kSpeed;
    // canJump is class-wide, unlike playerSpeed_ above.
    canJump = true;
}

}  // namespace ef::game
