#pragma once
// The networked character of the lobby front end ("PlayerRBoy" and
// "PlayerBGirl"). The owned copy moves from the "Horizontal" axis and jumps on
// the Up arrow, or from the scene's MatchControls (the jump reaches every copy
// as "dojump"); the other copies
// follow the owner. With UseTransformView (the default) the object's
// NetTransformSync carries the position and this component writes no state;
// otherwise it sends position, rotation and velocity and eases the other
// copies toward them. Health is what the room's master last assigned.
#include "engine/core/math.h"
#include "game/online/networked.h"

namespace ef {
class Animator;
class Body2D;
}  // namespace ef

namespace ef::game {

class PlayerMovement : public Networked<> {
public:
    static constexpr const char* kClassName = "PlayerMovement";
    static void describe(ClassBuilder<PlayerMovement>& c);

    static constexpr float kJumpSpeed = 6.5f;
    static constexpr float kScale = 0.4f;
    static constexpr float kTurnDegreesPerSecond = 500;
    static constexpr float kSmoothShare = 0.25f;  // of the way to the sent position, per reference frame, unscaled

    float Health = 0;
    float playerSpeed = 3;        // scene
    bool UseTransformView = true; // scene
    ObjectRef ObjCan;             // not used here

    void CheckInput();
    void SmoothMove();
    void dojump();

    bool receiveCall(const net::RemoteCall& call) override;
    void serializeState(net::StateStream& stream) override;
    void onCreated() override;
    void onFrame() override;

    bool grounded() const { return ground; }
    Vec3 targetPosition() const { return TargetPosition; }

private:
    Ref<NetView> view_;
    Vec3 TargetPosition;
    Vec2 TargetRigidbody2d;
    Vec2 move;
    Vec2 MoveDirection;
    Quat TargetRotation;
    Ref<Animator> anim;
    Ref<Body2D> rb;
    bool ground = true;
};

}  // namespace ef::game
