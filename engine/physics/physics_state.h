#pragma once
// What the physics world keeps per body and per collider.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/shape_set.h"
#include "engine/physics/synced_body.h"

namespace ef {
class Body2D;
class Collider2D;
}  // namespace ef

namespace ef::detail {

struct BodyState {
    Body2D* component = nullptr;
    SyncedBody sync;
};

struct ColliderState {
    Collider2D* collider = nullptr;
    std::uint64_t serial = 0;        // registration order
    BodyState* owner = nullptr;      // the body it hangs on; null: its own static body
    SyncedBody ownBody;
    b2Body* body = nullptr;          // the body carrying `fixtures`
    std::vector<b2Fixture*> fixtures;
    // Owner lookup cache: the object and its ancestors, and the world's body
    // generation, at the last lookup.
    std::vector<const Transform*> chain;
    std::uint64_t bodyGeneration = 0;
    // What the fixtures were built from.
    bool built = false;
    ShapeFrame frame;
    std::vector<float> params;
    bool trigger = false;
    float friction = 0;
    float bounce = 0;
};

inline ColliderState* stateOf(const b2Fixture* f) {  // GetUserData is not const in Box2D 2.4
    return reinterpret_cast<ColliderState*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace ef::detail
