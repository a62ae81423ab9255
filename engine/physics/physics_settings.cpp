/*
 * Reads the physics member of a scene's settings over a set of defaults. The helpers write their
 * output only after the value has passed its checks, so a bad member costs a warning and the
 * remaining ones are still read.
 */
#include "engine/physics/physics_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ef {
namespace {

void rejected(const char* key) { log::warning(std::string("scene physics setting \"") + key + "\" has the wrong type; default kept", "physics"); }

// On false, out is untouched, which lets fromScene pass in the default gravity itself. An array of
// three numbers is refused.
bool readVec2(const nlohmann::json& v, Vec2& out) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        out = {v["x"].get<float>(), v["y"].get<float>()};
        return true;
    }
    return false;
}

void readBool(const nlohmann::json& physics, const char* key, bool& out) {
    auto it = physics.find(key);
    if (it == physics.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else rejected(key);
}

void readPositiveInt(const nlohmann::json& physics, const char* key, int& out) {
    auto it = physics.find(key);
    if (it == physics.end()) return;
    // Zero and negative counts are refused like a wrong type, and so is 8.0, which the JSON
    // library holds as a float.
    if (it->is_number_integer() && it->get<int>() > 0) out = it->get<int>();
    else rejected(key);
}

}  // namespace

PhysicsSettings PhysicsSettings::fromScene(const nlohmann::json& sceneSettings) {
    PhysicsSettings s;
    // Settings without a physics member are normal and give the defaults without a warning.
    if (!sceneSettings.is_object()) return s;
    auto physics = sceneSettings.find("physics");
    if (physics == sceneSettings.end()) return s;
    if (!physics->is_object()) {
        rejected("physics");
        return s;
    }
    if (auto g = physics->find("gravity"); g != physics->end() && !readVec2(*g, s.gravity)) rejected("gravity");
    readBool(*physics, "raysHitTriggers", s.raysHitTriggers);
    readBool(*physics, "raysStartInColliders", s.raysStartInColliders);
    readPositiveInt(*physics, "velocityIterations", s.velocityIterations);
    readPositiveInt(*physics, "positionIterations", s.positionIterations);
    return s;
}

}  // namespace ef
