#pragma once
// The mechanisms' move-towards step: an object moves toward a marker by at most
// a distance, landing on it when closer.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ef::game {

// False (nothing moved) when either object is missing.
inline bool stepToward(const ObjectRef& mover, const ObjectRef& marker, float maxDistance) {
    Object* m = mover.get();
    const Object* target = marker.get();
    if (!m || !target) return false;
    Transform& t = m->transform();
    t.setPosition(moveTowards(t.position(), target->transform().position(), maxDistance));
    return true;
}

// Detaches a marker from its parent, keeping its world position.
inline void detachMarker(const ObjectRef& marker) {
    if (Object* o = marker.get()) o->transform().setParent(nullptr, true);
}

}  // namespace ef::game
