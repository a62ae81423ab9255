#pragma once
// Scene-wide physics settings, read from the "physics" member of a scene's
// settings:
//   "physics": { "gravity": [0, -9.81] (or {"x":0,"y":-9.81}), "raysHitTriggers": false,
//                "raysStartInColliders": false, "velocityIterations": 8, "positionIterations": 3 }
// Missing members keep their defaults; a member of the wrong type is logged and ignored.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace ef {

struct PhysicsSettings {
    Vec2 gravity{0.0f, -9.81f};
    bool raysHitTriggers = false;       // whether trigger colliders stop ray casts
    bool raysStartInColliders = false;  // whether a ray hits the collider it starts in (at distance 0)
    int velocityIterations = 8;
    int positionIterations = 3;

    static PhysicsSettings fromScene(const nlohmann::json& sceneSettings);
};

}  // namespace ef
