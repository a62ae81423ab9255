/*
 * Ends its object by a timed destroy, a burst on contact or a direct PDesTroy call. Whether
 * bongBong is set decides both if the timer runs and if a box counts as a contact.
 */
#include "game/mechanisms/destroy_me.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "game/core/tags.h"
#include "game/mechanisms/burst.h"

namespace ef::game {

void DestroyMe::describe(ClassBuilder<DestroyMe>& c) {
    c.field("aliveTime", &DestroyMe::aliveTime)
        .field("bongBong", &DestroyMe::bongBong)
        .field("Effect", &DestroyMe::Effect)
        .method("PDesTroy", &DestroyMe::PDesTroy);
}

void DestroyMe::PDesTroy() { runtime().destroy(object()); }

// Asked again every frame; the earliest request wins.
void DestroyMe::onFrame() {
    // With aliveTime 3, the second frame's request falls due later than the first one's, so
    // repeating it does not lengthen the life.
    if (!bongBong) runtime().destroy(object(), aliveTime);
}

void DestroyMe::onTriggerEnter(Collider2D& other) {
    const Object& o = other.object();
    if (o.compareTag(tags::kBurstMarker) || o.compareTag(tags::kFire) || o.compareTag(tags::kIce) ||
        (o.compareTag(tags::kBox) && bongBong))
        burst(*this, Effect);
}

}  // namespace ef::game
