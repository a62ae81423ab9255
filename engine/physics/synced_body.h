#pragma once
// A Box2D body kept in step with an object's transform. Code that moves the
// object teleports the body (velocity kept); the body's own motion is written
// back to the object. Poses are compared exactly with what was last synced, so
// nothing drifts through repeated conversions.
#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace ef::detail {

float angleOf(Quat q);     // radians about z
Quat rotationOf(float angle);

struct SyncedBody {
    b2Body* body = nullptr;

    // Creates the body at the transform's world pose.
    void create(b2World& world, b2BodyDef def, const Transform& t);
    void destroy(b2World& world);
    // Teleports the body when the transform moved since the last sync; true if it did.
    bool push(const Transform& t);
    // Writes the body's motion since the last sync to the transform.
    void pull(Transform& t);

private:
    void remember(const Transform& t);
    Vec3 position_;
    Quat rotation_;
    b2Vec2 bodyPosition_{0, 0};
    float bodyAngle_ = 0;
};

}  // namespace ef::detail
