/*
 * Schedules call by name at start, so the name given to invoke must match the one registered in
 * describe.
 */
#include "game/mechanisms/destroy_lv.h"

#include "game/mechanisms/burst.h"

namespace ef::game {

void DestroyLv::describe(ClassBuilder<DestroyLv>& c) {
    c.field("aliveTime", &DestroyLv::aliveTime).field("Effect", &DestroyLv::Effect).method("call", &DestroyLv::call);
}

void DestroyLv::onStart() { invoke("call", static_cast<float>(aliveTime)); }

void DestroyLv::call() { burst(*this, Effect); }

}  // namespace ef::game
