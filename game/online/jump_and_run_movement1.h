#pragma once
// A jump-and-run character: runs from the "Horizontal" axis and jumps on the
// "Jump" button while a short ray finds ground under it; the owned copy moves
// in the physics steps, every copy animates, and a jump reaches the other
// copies as "DoJump".
#include "game/online/networked.h"

namespace ef {
class Animator;
class Body2D;
}  // namespace ef

namespace ef::game {

class JumpAndRunMovement1 : public Networked<> {
public:
    static constexpr const char* kClassName = "JumpAndRunMovement1";
    static void describe(ClassBuilder<JumpAndRunMovement1>& c);

    static constexpr float kGroundRay = 0.1f;

    float Speed = 4;      // scene
    float JumpForce = 0;  // scene

    void UpdateIsGrounded();
    void UpdateIsRunning();
    void UpdateFacingDirection();
    void UpdateMovement();
    void UpdateJumping();
    void DoJump();

    bool receiveCall(const net::RemoteCall& call) override;
    void onCreated() override;
    void onFrame() override;
    void onPhysicsStep() override;

    bool grounded() const { return m_IsGrounded; }

private:
    Ref<Animator> m_Animator;
    Ref<Body2D> m_Body;
    Ref<NetView> view_;
    bool m_IsGrounded = false;
};

}  // namespace ef::game
