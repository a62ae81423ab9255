/*
 * Turns the owning device's input into the inherited fire controller's movement. onFrame reads the
 * keys and stores a direction in move, and onPhysicsStep passes it to Movement. Copies driven by
 * another device skip input and contacts, and take IsFiring and die from serializeState.
 */
#include "game/online/controller_player.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/body2d.h"
#include "engine/scene/scene_manager.h"
#include "game/core/animator_names.h"
#include "game/online/match_controls.h"
#include "net/protocol/limits.h"

namespace ef::game {
namespace {
constexpr const char* kRunState = "Base Layer.Run";
constexpr const char* kJumpTrigger = "Jump";
}  // namespace

void controllerPlayer::describe(ClassBuilder<controllerPlayer>& c) {
    c.field<ObjectRef>("ObjCan", &controllerPlayer::ObjCan)
        .field("playerSpeed", &controllerPlayer::playerSpeed)
        .field("JumpForce", &controllerPlayer::JumpForce)
        .field("IsFiring", &controllerPlayer::IsFiring)
        .field("die", &controllerPlayer::die)
        .method("flip", &controllerPlayer::flip);
}

void controllerPlayer::onCreated() {
    animator = object().getComponent<Animator>();
    body = object().getComponent<Body2D>();
    view_ = networkView();
    if (!animator) log::error("PlayerAnimatorManager is Missing Animator Component");
    // gameManager tests this reference before it creates a character, so only the owned copy may
    // set it.
    if (view_ && view_->isMine()) LocalPlayerInstance = &object();
    object().keepAcrossLoads();
}

void controllerPlayer::onStart() {
    Networked<FireController>::onStart();
    playerSpeed_ = playerSpeed;
}

// A room resumed after a lost connection still counts: its copies follow their owners.
bool controllerPlayer::drivenHere() const {
    const net::Client* c = client();
    // Inside a room only the owner drives its copy; with no client or no room, every copy is
    // driven, even one without a view.
    return (view_ && view_->isMine()) || !c || !c->inRoom();
}

void controllerPlayer::onFrame() {
    if (!drivenHere()) return;
    if (view_ && view_->isMine()) ProcessInputs();
    Animator* a = animator.get();
    // The trigger is set only while the run state plays; this button sets no velocity, unlike the
    // jump below.
    if (a && a->isName(kRunState) && input().buttonDown(Button::Fire2)) a->setTrigger(kJumpTrigger);
    readHorizontalKeys();
    Body2D* b = body.get();
    if ((input().key(Key::UpArrow) || MatchControls::jump()) && ground) {
        // Clearing ground stops a held key from jumping again until ground is set once more. The
        // parent is dropped, keeping the world position, so that a ridden object no longer carries
        // the character upward.
        ground = false;
        transform().setParent(nullptr, true);
        if (b) b->setVelocity({0, kJumpSpeed});
    }
    if (a) a->setFloat(anim::kRbY, b ? b->velocity().y : 0.0f);
}

void controllerPlayer::ProcessInputs() {
    if (input().buttonDown(Button::Fire1) && !IsFiring) IsFiring = true;
    if (input().buttonUp(Button::Fire1) && IsFiring) IsFiring = false;
}

void controllerPlayer::readHorizontalKeys() {
    Animator* a = animator.get();
    bool run = true;
    // Left is tested first, so it wins when both directions are held. Flipping only when the
    // facing disagrees keeps a held key from turning the character every frame.
    if (input().key(Key::LeftArrow) || MatchControls::left()) {
        move = {-1, 0};
        if (facingRight()) flip();
    } else if (input().key(Key::RightArrow) || MatchControls::right()) {
        move = {1, 0};
        if (!facingRight()) flip();
    } else {
        move = {0, 0};
        run = false;
    }
    if (a) a->setBool(anim::kIsRun, run);
}

void controllerPlayer::onCollisionBegin(const Collision2D& c) {
    if (drivenHere()) Networked<FireController>::onCollisionBegin(c);
}

void controllerPlayer::onCollisionContinue(const Collision2D& c) {
    if (drivenHere()) Networked<FireController>::onCollisionContinue(c);
}

void controllerPlayer::onCollisionEnd(const Collision2D& c) {
    if (drivenHere()) Networked<FireController>::onCollisionEnd(c);
}

// An object another device created moves by that device's stream, not by contacts here.
bool controllerPlayer::mayRide(const Object& other) const {
    const NetView* view = other.getComponent<NetView>();
    // Objects without a view, or with an id below kViewIdsPerParticipant, can be ridden whoever
    // owns them; a higher id needs this device's ownership.
    return !view || view->id() < net::kViewIdsPerParticipant || view->isMine();
}

void controllerPlayer::onPhysicsStep() {
    // Copied at each step, so a change to playerSpeed counts from the next one.
    playerSpeed_ = playerSpeed;
    Movement(move);
}

// An object the character rides belongs to the scene: leave it before the scene
// goes (no physics step runs in between), so the character survives the load.
void controllerPlayer::onLateFrame() {
    if (runtime().scenes().switchPending() && transform().parent()) transform().setParent(nullptr, true);
}

void controllerPlayer::serializeState(net::StateStream& stream) {
    // The order and the repeated value are the layout the other copies read: dropping one would
    // shift die.
    stream.serialize(IsFiring);
    stream.serialize(IsFiring);
    stream.serialize(die);
}

}  // namespace ef::game
