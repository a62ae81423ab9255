/*
 * Registers the shared members first, then adds the laser switch.
 */
#include "game/characters/fire_controller.h"

namespace ef::game {

void FireController::describe(ClassBuilder<FireController>& c) {
    describeShared(c);
    c.field("colaze", &FireController::colaze);
}

}  // namespace ef::game
