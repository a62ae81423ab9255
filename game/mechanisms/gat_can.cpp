/*
 * Turns the sign of the lever's tilt into one of two states and applies it anew each frame, with
 * no memory of the last one. Rope decides whether that state moves a lift or switches beams.
 */
#include "game/mechanisms/gat_can.h"

#include "engine/core/runtime.h"
#include "game/mechanisms/step_toward.h"

namespace ef::game {

void gatCan::describe(ClassBuilder<gatCan>& c) {
    c.field("Rope", &gatCan::Rope)
        .field("pos1", &gatCan::pos1)
        .field("pos2", &gatCan::pos2)
        .field("tia", &gatCan::tia)
        .field("tia2", &gatCan::tia2);
}

float gatCan::tilt() const {
    const Quat q = transform().rotation();
    // q and -q are the same rotation, so the sign is fixed by w: a 350° turn has z ≈ 0.09 and w ≈
    // -1, which gives -0.09, a 10° clockwise tilt.
    return q.w < 0 ? -q.z : q.z;
}

void gatCan::onStart() {
    if (!Rope) return;
    detachMarker(pos1);
    detachMarker(pos2);
}

void gatCan::onFrame() {
    const float z = tilt();
    if (z <= 0) {
        if (Rope) driveLift(pos1);
        else setBeams(true);
    }
    if (z > 0) {
        if (Rope) driveLift(pos2);
        else setBeams(false);
    }
}

void gatCan::driveLift(const ObjectRef& marker) {
    if (!missing_.check(pos1 && pos2, *this, "a lever with a lift needs pos1 and pos2; the lift stays")) return;
    stepToward(Rope, marker, gameTime().deltaTime());
}

void gatCan::setBeams(bool on) {
    // The result is not used: the loop tests each beam, so a single one is still switched.
    missing_.check(tia && tia2, *this, "a lever without a lift needs tia and tia2; it switches what it has");
    for (const ObjectRef* beam : {&tia, &tia2})
        if (Object* o = beam->get()) o->setActive(on);
}

}  // namespace ef::game
