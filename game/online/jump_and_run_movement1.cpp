/*
 * Moves a networked character on its owner's device and animates it on every device. onFrame
 * derives the grounded, running and facing states from a ray and the body's velocity, so all
 * copies work them out locally. onPhysicsStep applies input on the owned copy only, using the
 * grounded state the last frame left. A jump is a single event, so it is sent to the others as a
 * call.
 */
#include "game/online/jump_and_run_movement1.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/body2d.h"
#include "engine/physics/physics_world.h"
#include "game/online/online_names.h"

namespace ef::game {
namespace {
constexpr float kAxisDeadZone = 0.5f;
// Running starts below the turning speed: at a velocity of 0.15 the run animation plays but the
// character keeps its facing.
constexpr float kRunSpeed = 0.1f;
constexpr float kTurnSpeed = 0.2f;
}  // namespace

void JumpAndRunMovement1::describe(ClassBuilder<JumpAndRunMovement1>& c) {
    c.field("Speed", &JumpAndRunMovement1::Speed)
        .field("JumpForce", &JumpAndRunMovement1::JumpForce)
        .method("DoJump", &JumpAndRunMovement1::DoJump);
}

void JumpAndRunMovement1::onCreated() {
    m_Animator = object().getComponent<Animator>();
    m_Body = object().getComponent<Body2D>();
    view_ = networkView();
}

void JumpAndRunMovement1::onFrame() {
    UpdateIsGrounded();
    UpdateIsRunning();
    UpdateFacingDirection();
}

void JumpAndRunMovement1::onPhysicsStep() {
    const NetView* view = view_.get();
    if (!view || !view->isMine()) return;
    UpdateMovement();
    UpdateJumping();
}

void JumpAndRunMovement1::UpdateIsGrounded() {
    const PhysicsWorld* world = runtime().system<PhysicsWorld>();
    // Without a physics world the character counts as not grounded and cannot jump.
    m_IsGrounded = world && world->raycast(transform().position().xy(), {0, -1}, kGroundRay);
    if (Animator* a = m_Animator.get()) a->setBool("IsGrounded", m_IsGrounded);
}

void JumpAndRunMovement1::UpdateIsRunning() {
    const Body2D* body = m_Body.get();
    if (Animator* a = m_Animator.get()) a->setBool("IsRunning", body && std::fabs(body->velocity().x) > kRunSpeed);
}

void JumpAndRunMovement1::UpdateFacingDirection() {
    const Body2D* body = m_Body.get();
    if (!body) return;
    // Between -0.2 and 0.2 neither branch applies, so a character that stops keeps its last
    // facing.
    if (body->velocity().x > kTurnSpeed) transform().setLocalScale({1, 1, 1});
    else if (body->velocity().x < -kTurnSpeed) transform().setLocalScale({-1, 1, 1});
}

void JumpAndRunMovement1::UpdateMovement() {
    Body2D* body = m_Body.get();
    if (!body) return;
    const float axis = input().axis("Horizontal");
    // The axis picks a direction and does not scale the speed. With Speed 4, an axis of 0.6 gives
    // 4, -0.6 gives -4, and 0.5 exactly gives 0.
    const float vx = axis > kAxisDeadZone ? Speed : axis < -kAxisDeadZone ? -Speed : 0.0f;
    // The vertical velocity is passed through, so that running does not cancel a jump or a fall.
    body->setVelocity({vx, body->velocity().y});
}

void JumpAndRunMovement1::UpdateJumping() {
    Body2D* body = m_Body.get();
    if (!body || !input().button(Button::Jump) || !m_IsGrounded) return;
    if (Animator* a = m_Animator.get()) a->setTrigger("IsJumping");
    body->addForce(Vec2{0, 1} * JumpForce);
    // This device has already set its own trigger, hence Others. view_ needs no check here because
    // onPhysicsStep returns early without it.
    view_->rpc(online::kDoJump, net::RpcTarget::Others);
}

void JumpAndRunMovement1::DoJump() {
    if (Animator* a = m_Animator.get()) a->setTrigger("IsJumping");
}

bool JumpAndRunMovement1::receiveCall(const net::RemoteCall& call) {
    // False means the call is not one of this class's; a DoJump from a non-owner is dropped but
    // still counts as handled.
    if (call.method != online::kDoJump) return false;
    const NetView* view = view_.get();
    if (view && call.sender == view->owner()) DoJump();
    else log::warning("DoJump from participant " + std::to_string(call.sender) + ", who does not own it: ignored", "net");
    return true;
}

}  // namespace ef::game
