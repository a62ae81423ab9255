/*
 * Points the beam again every frame: it casts a ray from pos2 toward pos1, stretches the line to
 * what the ray meets, and sets the static dieLaze flag of the controller whose tag matches.
 * Nothing here clears those flags.
 */
#include "game/mechanisms/tia_laze.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/tags.h"

namespace ef::game {

void tiaLaze::describe(ClassBuilder<tiaLaze>& c) { c.field("pos1", &tiaLaze::pos1).field("pos2", &tiaLaze::pos2); }

void tiaLaze::onStart() {
    lr_ = object().getComponent<LineRenderer>();
    // onFrame writes points 0 and 1, so a line with fewer than two is extended before the first
    // frame.
    if (LineRenderer* lr = lr_.get(); lr && lr->positionCount() < 2) lr->setPositionCount(2);
}

void tiaLaze::onFrame() {
    LineRenderer* lr = lr_.get();
    const PhysicsWorld* world = runtime().system<PhysicsWorld>();
    if (!missing_.check(lr && pos1 && pos2 && world, *this,
                        "a laser needs a LineRenderer, pos1, pos2 and a physics world; it stays dark"))
        return;
    lr->setPosition(0, transform().position());
    const Vec2 from = pos2->transform().position().xy();
    const RayHit2D hit = world->raycast(from, pos1->transform().position().xy() - from);
    // Point 0 has already followed the emitter by now; point 1 and both flags stay untouched on a
    // miss.
    if (!hit) return;
    lr->setPosition(1, Vec3(hit.point));
    const Object& target = hit.collider->object();
    if (target.compareTag(tags::kFire)) FireController::dieLaze = true;
    if (target.compareTag(tags::kIce)) IceController::dieLaze = true;
}

}  // namespace ef::game
