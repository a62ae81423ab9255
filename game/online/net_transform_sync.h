#pragma once
// Transform synchronisation: the owner of the object's view writes its
// position and rotation; the other copies ease toward the last values they
// received (a share `smoothing` × frame time of the way each frame, at once
// when farther than `snapDistance`). Their 2D body turns kinematic when
// `remoteKinematic` is set, so that only the owner's physics moves them; a
// velocity set on such a copy (a remote jump) is cleared before it can move it.
// Observed by the view like any other component (NetView::observed).
#include "engine/core/math.h"
#include "game/online/networked.h"

namespace ef::game {

class NetTransformSync : public Networked<> {
public:
    static constexpr const char* kClassName = "NetTransformSync";
    static void describe(ClassBuilder<NetTransformSync>& c);

    bool syncRotation = true;
    float smoothing = 15;      // per second
    float snapDistance = 3;    // world units
    bool remoteKinematic = true;

    void serializeState(net::StateStream& stream) override;
    void onStart() override;
    void onFrame() override;

    bool hasTarget() const { return received_; }
    Vec3 targetPosition() const { return target_; }

private:
    bool remoteCopy() const;
    void holdStill();

    Vec3 target_;
    Quat targetRotation_;
    bool received_ = false;
};

}  // namespace ef::game
