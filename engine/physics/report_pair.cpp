/*
 * Records one side of a collider pair with object ids beside the pointers, so a later report can
 * check that the objects still live before using them.
 */
#include "engine/physics/report_pair.h"

#include "engine/physics/body2d.h"
#include "engine/physics/collider2d.h"

namespace ef::detail {

PairSide PairSide::of(const ColliderState& s) {
    PairSide side;
    side.collider = s.collider;
    side.serial = s.serial;
    side.object = s.collider->object().id();
    if (s.owner) {
        side.body = s.owner->component;
        ObjectId bodyObject = side.body->object().id();
        if (!(bodyObject == side.object)) side.bodyObject = bodyObject;
    }
    return side;
}

Body2D* PairSide::liveBody(const Runtime& rt) const {
    if (!body) return nullptr;
    // An unset bodyObject means the body sits on the collider's own object.
    return rt.alive(bodyObject.valid() ? bodyObject : object) ? body : nullptr;
}

}  // namespace ef::detail
