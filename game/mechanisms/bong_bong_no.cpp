#include "game/mechanisms/bong_bong_no.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "game/core/tags.h"
#include "game/mechanisms/burst.h"

namespace ef::game {

void bongBongNo::describe(ClassBuilder<bongBongNo>& c) {
    c.field("V3", &bongBongNo::V3).field("Effect", &bongBongNo::Effect);
}

// V3 is a drift per reference frame; nothing moves while the game is paused.
void bongBongNo::onFrame() { transform().setPosition(transform().position() - V3 * gameTime().referenceFrames()); }

void bongBongNo::onTriggerEnter(Collider2D& other) {
    const Object& o = other.object();
    if (o.compareTag(tags::kBurstMarker) || o.compareTag(tags::kBox) || o.compareTag(tags::kFire) ||
        o.compareTag(tags::kIce))
        burst(*this, Effect);
}

}  // namespace ef::game
