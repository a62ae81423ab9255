/*
 * Raises an object a little at each contact call: a delta of 0.02 s adds 10 × 0.02 = 0.2 to y.
 */
#include "game/mechanisms/phan_luc.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"

namespace ef::game {

void phanLuc::lift(Collider2D& other) {
    Transform& t = other.object().transform();
    t.setPosition(t.position() + Vec3{0, kLift * gameTime().deltaTime(), 0});  // a physics step's lift
}

}  // namespace ef::game
