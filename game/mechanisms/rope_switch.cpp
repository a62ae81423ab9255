/*
 * Turns trigger contacts into flags, and the flags into lift and knob steps, for the pressure
 * switches. Stay calls set a flag and leave calls clear it; updateDown then combines the three,
 * and the frame code passes the result to stepLift and stepKnob. SwitchFlags holds references, so
 * writing to a local f changes the switch's real flags.
 */
#include "game/mechanisms/rope_switch.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "game/core/tags.h"
#include "game/mechanisms/controll_rope3.h"
#include "game/mechanisms/controller_rope.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/step_toward.h"

namespace ef::game {

template <class Derived>
template <class Builder>
void RopeSwitch<Derived>::describeShared(Builder& c) {
    // Rope is declared in the base, so &Derived::Rope has the type of a RopeSwitch member pointer;
    // the field type is therefore named outright instead of being deduced.
    c.template field<ObjectRef>("Rope", &Derived::Rope)
        .template field<ObjectRef>("pos1", &Derived::pos1)
        .template field<ObjectRef>("pos2", &Derived::pos2)
        .template field<ObjectRef>("pos1nut", &Derived::pos1nut)
        .template field<ObjectRef>("pos2nut", &Derived::pos2nut)
        .template field<ObjectRef>("nutbam", &Derived::nutbam);
}

template <class Derived>
void RopeSwitch<Derived>::onStart() {
    for (const ObjectRef* marker : {&pos1, &pos2, &pos1nut, &pos2nut}) detachMarker(*marker);
    // Where the flags are class-wide, each switch that starts clears them for its whole class, so
    // an earlier press does not carry over.
    SwitchFlags f = self().flags();
    f.down = f.down1 = f.down2 = f.down3 = false;
}

template <class Derived>
void RopeSwitch<Derived>::setFlagOf(Collider2D& other, bool pressed) {
    const Object& o = other.object();
    SwitchFlags f = self().flags();
    // With two boxes on the switch, one leaving clears down3 until the next stay call for the
    // other sets it again.
    if (o.compareTag(tags::kFire)) f.down1 = pressed;
    if (o.compareTag(tags::kIce)) f.down2 = pressed;
    if (o.compareTag(tags::kBox)) f.down3 = pressed;
}

template <class Derived>
void RopeSwitch<Derived>::onTriggerStay(Collider2D& other) {
    setFlagOf(other, true);
}

template <class Derived>
void RopeSwitch<Derived>::onTriggerLeave(Collider2D& other) {
    setFlagOf(other, false);
}

template <class Derived>
bool RopeSwitch<Derived>::updateDown() {
    SwitchFlags f = self().flags();
    f.down = f.down1 || f.down2 || f.down3;
    return f.down;
}

template <class Derived>
void RopeSwitch<Derived>::stepLift(bool pressed) {
    // Both markers are required although a step uses one, so a lift cannot move one way and then
    // have no way back.
    if (!missing_.check(Rope && pos1 && pos2, *this, "a switch needs Rope, pos1 and pos2; its lift stays"))
        return;
    stepToward(Rope, pressed ? pos2 : pos1, gameTime().deltaTime());
}

template <class Derived>
void RopeSwitch<Derived>::stepKnob(bool pressed) {
    if (!missing_.check(nutbam && pos1nut && pos2nut, *this,
                            "a switch needs nutbam, pos1nut and pos2nut; its knob stays"))
        return;
    stepToward(nutbam, pressed ? pos2nut : pos1nut, gameTime().deltaTime());
}

template <class Derived>
void RopeSwitch<Derived>::followPress() {
    const bool pressed = updateDown();
    stepLift(pressed);
    stepKnob(pressed);
}

// The member definitions are visible only in this source file, so a new switch class needs its
// line here or it will not link. describeShared is itself a template, which instantiating the
// class does not cover, hence the separate lines for it.
template class RopeSwitch<controllerRope>;
template class RopeSwitch<ControllRope3>;
template class RopeSwitch<controllerRope2>;
template void RopeSwitch<controllerRope>::describeShared(ClassBuilder<controllerRope>&);
template void RopeSwitch<ControllRope3>::describeShared(ClassBuilder<ControllRope3>&);
template void RopeSwitch<controllerRope2>::describeShared(ClassBuilder<controllerRope2>&);

}  // namespace ef::game
