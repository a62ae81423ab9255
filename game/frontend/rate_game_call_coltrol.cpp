/*
 * Spawns rating popups on request from two templates that the scene fills in.
 */
#include "game/frontend/rate_game_call_coltrol.h"

#include "engine/core/runtime.h"

namespace ef::game {

void RateGameCallColtrol::describe(ClassBuilder<RateGameCallColtrol>& c) {
    c.field("hc", &RateGameCallColtrol::hc).field("vc", &RateGameCallColtrol::vc).method("CallRate", &RateGameCallColtrol::CallRate);
}

void RateGameCallColtrol::onCreated() {
    // Without this the object would go with its scene, and Instance would lead nowhere in later
    // scenes.
    object().keepAcrossLoads();
    Instance = this;
}

void RateGameCallColtrol::CallRate(int index) { runtime().instantiate(index == 1 ? hc : vc, Vec3{}, Quat{}); }

}  // namespace ef::game
