/*
 * Splits the work by ownership: the writing side puts its transform in the stream, while a remote
 * copy stores what it reads as a target and onFrame() moves it there. Reading and moving are
 * separate, so motion stays smooth when state arrives less often than frames are drawn.
 */
#include "game/online/net_transform_sync.h"

#include <algorithm>

#include "engine/physics/body2d.h"
#include "game/online/net_values.h"
#include "game/online/rotation_steps.h"

namespace ef::game {

void NetTransformSync::describe(ClassBuilder<NetTransformSync>& c) {
    c.field("syncRotation", &NetTransformSync::syncRotation)
        .field("smoothing", &NetTransformSync::smoothing)
        .field("snapDistance", &NetTransformSync::snapDistance)
        .field("remoteKinematic", &NetTransformSync::remoteKinematic);
}

bool NetTransformSync::remoteCopy() const {
    const NetView* view = networkView();
    // Owner 0 means no room or an unknown view; such an object is not a copy and keeps its own
    // physics.
    return view && view->owner() != 0 && !view->isMine();
}

void NetTransformSync::serializeState(net::StateStream& stream) {
    if (stream.isWriting()) {
        stream.write(toNet(transform().position()));
        // Reading follows the same order, position and then rotation, so syncRotation must be
        // equal on both sides or the values no longer line up.
        if (syncRotation) stream.write(toNet(transform().rotation()));
        return;
    }
    const bool first = !received_;
    target_ = fromNet(stream.read<net::Vec3>(toNet(transform().position())));
    if (syncRotation) targetRotation_ = fromNet(stream.read<net::Quat>(toNet(transform().rotation())));
    received_ = true;
    // The first state is applied at once, so a new copy does not glide in from where it was
    // created.
    if (first) {
        transform().setPosition(target_);
        if (syncRotation) transform().setRotation(targetRotation_);
    }
}

void NetTransformSync::onStart() {
    if (!remoteKinematic || !remoteCopy()) return;
    if (auto* body = object().getComponent<Body2D>()) {
        body->setVelocity({0, 0});
        body->setKinematic(true);
    }
}

// A kinematic copy keeps no velocity of its own (a remote jump sets one):
// nothing pulls it back, so it would drift away from the stream it follows.
void NetTransformSync::holdStill() {
    auto* body = object().getComponent<Body2D>();
    if (body && body->isKinematic()) body->setVelocity({0, 0});
}

void NetTransformSync::onFrame() {
    if (!remoteCopy()) return;
    if (remoteKinematic) holdStill();
    if (!received_) return;
    const Vec3 now = transform().position();
    // With smoothing 15 and a frame of 1/60 s the share is 0.25: a copy 2 units away moves 0.5. A
    // frame of 0.1 s would give 1.5, and the cap at 1 keeps it from overshooting.
    const float share = std::min(1.0f, smoothing * gameTime().deltaTime());
    const bool far = (target_ - now).length() > snapDistance;
    transform().setPosition(far ? target_ : now + (target_ - now) * share);
    if (syncRotation) transform().setRotation(far ? targetRotation_ : slerp(transform().rotation(), targetRotation_, share));
}

}  // namespace ef::game
