/*
 * Moves a networked character in one of two ways, chosen each frame by who owns its view. The
 * owned copy turns input into body velocity in CheckInput and sends jumps as remote calls; another
 * copy eases toward the last received target in SmoothMove. serializeState supplies those targets,
 * and both it and SmoothMove do nothing while UseTransformView is set.
 */
#include "game/online/player_movement.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/body2d.h"
#include "game/core/animator_names.h"
#include "game/online/match_controls.h"
#include "game/online/net_values.h"
#include "game/online/online_names.h"
#include "game/online/rotation_steps.h"

namespace ef::game {
namespace {
// Exclusive on both sides: an axis value of exactly 0.5 or -0.5 still counts as standing.
constexpr float kAxisDeadZone = 0.5f;
constexpr float kTurnSpeed = 0.2f;  // horizontal speed that turns the character
}  // namespace

void PlayerMovement::describe(ClassBuilder<PlayerMovement>& c) {
    c.field("Health", &PlayerMovement::Health)
        .field("playerSpeed", &PlayerMovement::playerSpeed)
        .field("UseTransformView", &PlayerMovement::UseTransformView)
        .method("dojump", &PlayerMovement::dojump);
}

void PlayerMovement::onCreated() {
    anim = object().getComponent<Animator>();
    view_ = networkView();
    rb = object().getComponent<Body2D>();
    ground = true;
    TargetPosition = transform().position();  // no sliding toward the origin before the first state
    TargetRotation = transform().rotation();
}

void PlayerMovement::onFrame() {
    const NetView* view = view_.get();
    // A character without a view is treated like a copy owned by someone else and takes no input.
    // CheckInput relies on this, as it uses view_ unchecked when it sends a jump.
    if (view && view->isMine()) CheckInput();
    else SmoothMove();
}

void PlayerMovement::CheckInput() {
    Body2D* body = rb.get();
    if (!body) return;
    if ((input().key(Key::UpArrow) || MatchControls::jump()) && ground) {
        // Cleared before the call goes out, so a key still held does not send another jump until
        // the vertical speed is seen at 0 again.
        ground = false;
        transform().setParent(nullptr, true);
        view_->rpc(online::kDojump, net::RpcTarget::All);
    }
    Animator* a = anim.get();
    if (a) a->setFloat(anim::kRbY, body->velocity().y);
    const Vec2 before = body->velocity();
    // Left wins when both controls are held, and either one overrides the axis.
    const float axis = MatchControls::left()    ? -1.0f
                       : MatchControls::right() ? 1.0f
                                                : input().axis("Horizontal");
    const float vx = axis > kAxisDeadZone ? playerSpeed : axis < -kAxisDeadZone ? -playerSpeed : 0.0f;
    // Facing follows the speed the body had before this frame's input is applied. Between -0.2 and
    // 0.2 the scale is left alone, so a character that stops keeps looking the way it went.
    if (before.x > kTurnSpeed) transform().setLocalScale({kScale, kScale, 1});
    else if (before.x < -kTurnSpeed) transform().setLocalScale({-kScale, kScale, 1});
    // The vertical speed is carried over, so walking does not interrupt a jump or a fall.
    body->setVelocity({vx, before.y});
    if (a) a->setBool(anim::kIsRun, vx != 0);
    if (body->velocity().y == 0) ground = true;
}

void PlayerMovement::SmoothMove() {
    if (UseTransformView) return;
    const Vec3 now = transform().position();
    // Makes the easing independent of the frame rate: one reference frame covers 0.25 of the way,
    // two cover 1 - 0.75 * 0.75 = 0.4375, the same as two single steps.
    const float share = 1 - std::pow(1 - kSmoothShare, gameTime().unscaledReferenceFrames());
    transform().setPosition(now + (TargetPosition - now) * share);
    transform().setRotation(rotateTowards(transform().rotation(), TargetRotation,
                                          kTurnDegreesPerSecond * gameTime().deltaTime()));
}

void PlayerMovement::dojump() {
    // Sets the horizontal speed to 0 as well; on the owned copy CheckInput sets it again from the
    // input.
    if (Body2D* body = rb.get()) body->setVelocity({0, kJumpSpeed});
}

// Every copy jumps, whatever its own state; only the owner may send the jump.
bool PlayerMovement::receiveCall(const net::RemoteCall& call) {
    if (call.method != online::kDojump) return false;
    const NetView* view = view_.get();
    if (view && call.sender == view->owner()) dojump();
    else log::warning("dojump from participant " + std::to_string(call.sender) + ", who does not own it: ignored", "net");
    // A refused jump still counts as handled; false is returned just for methods this component
    // does not know.
    return true;
}

void PlayerMovement::serializeState(net::StateStream& stream) {
    if (UseTransformView) return;
    Body2D* body = rb.get();
    if (stream.isWriting()) {
        stream.write(toNet(transform().position()));
        stream.write(toNet(transform().rotation()));
        stream.write(toNet(body ? body->velocity() : Vec2{}));
        return;
    }
    // Values are read in the order they are written above. The current target is passed as the
    // fallback for each read.
    TargetPosition = fromNet(stream.read<net::Vec3>(toNet(TargetPosition)));
    TargetRotation = fromNet(stream.read<net::Quat>(toNet(TargetRotation)));
    TargetRigidbody2d = fromNet(stream.read<net::Vec2>(toNet(TargetRigidbody2d)));
}

}  // namespace ef::game
