/*
 * Keeps a body and a transform in step by storing both poses at each sync. A side has moved when
 * its pose differs from the stored one. Call create before push or pull, which use the body
 * unchecked.
 */
#include "engine/physics/synced_body.h"

#include <cmath>

namespace ef::detail {

float angleOf(Quat q) { return 2.0f * std::atan2(q.z, q.w); }

Quat rotationOf(float angle) { return {0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)}; }

void SyncedBody::create(b2World& world, b2BodyDef def, const Transform& t) {
    Vec3 p = t.position();
    def.position.Set(p.x, p.y);
    def.angle = angleOf(t.rotation());
    body = world.CreateBody(&def);
    remember(t);
}

void SyncedBody::destroy(b2World& world) {
    if (body) world.DestroyBody(body);
    body = nullptr;
}

void SyncedBody::remember(const Transform& t) {
    position_ = t.position();
    rotation_ = t.rotation();
    bodyPosition_ = body->GetPosition();
    bodyAngle_ = body->GetAngle();
}

bool SyncedBody::push(const Transform& t) {
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p == position_ && q == rotation_) return false;
    // When only the position moved, the body keeps its exact angle instead of one rounded through
    // a quaternion.
    body->SetTransform(b2Vec2(p.x, p.y), q == rotation_ ? body->GetAngle() : angleOf(q));
    position_ = p;
    rotation_ = q;
    // Storing the teleported pose keeps the next pull from taking it for the body's own motion.
    bodyPosition_ = body->GetPosition();
    bodyAngle_ = body->GetAngle();
    return true;
}

void SyncedBody::pull(Transform& t) {
    b2Vec2 bp = body->GetPosition();
    float a = body->GetAngle();
    if (bp == bodyPosition_ && a == bodyAngle_) return;
    // Only the part that changed is written, and z, unknown to Box2D, is kept.
    if (!(bp == bodyPosition_)) t.setPosition({bp.x, bp.y, t.position().z});
    if (a != bodyAngle_) t.setRotation(rotationOf(a));
    // Reads the transform back, so the next push doesn't mistake this write for a move by other
    // code.
    remember(t);
}

}  // namespace ef::detail
