/*
 * Moves, lands, kills and revives the two playable characters, with the derived class supplying
 * tags, constants and hooks such as laserSwitch(), mayRide() and onContactEnded(). Each frame
 * reads the input into move_ and may start a jump. The collision callbacks work out the ground
 * state, the surface normal in MoveDirection_, the blocker in ObjCan, the revival point in hs_ and
 * the parent being ridden; Jump() and Movement() act on these. deathSequence() switches the
 * character off and hoisinh() undoes it, so a change to one usually needs its counterpart in the
 * other.
 */
#include "game/characters/character_controller.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/body2d.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/animator_names.h"
#include "game/core/tags.h"
#include "game/level/input_manager.h"

namespace ef::game {
namespace {

constexpr float kStillSpeed = 0.1f;    // at most this vertical speed counts as standing
constexpr float kSupportHeight = 0.5f; // box or character landing: height that takes the normal
constexpr float kRevivalHeight = 1;    // revival point above the last contact
// Step limit for moveTowards() in hoisinh(), large enough to reach the revival point in a single
// call from up to 5000 units away.
constexpr float kRevivalReach = 5000;

// Zero counts as positive, so a blocker at exactly the character's x is treated as standing to the
// right.
float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Only an exactly horizontal normal makes a wall; any tilt leaves the contact to the floor rules.
bool isWall(const Contact2D& p) { return std::fabs(p.normal.x) == 1.0f; }
// A surface whose normal points down presses from above (a lift coming down): never stood on.
bool pressesFromAbove(const Contact2D& p) { return p.normal.y < 0; }
void show(const ObjectRef& o, bool visible) {
    if (Object* obj = o.get()) obj->setActive(visible);
}

}  // namespace

template <class Derived>
template <class Builder>
void CharacterController<Derived>::describeShared(Builder& c) {
    // Scene files and startSequence() go by these strings, so renaming one breaks its users;
    // "hsCanDie" has to match the calls in hoisinh().
    c.template field<Ref<AudioSource>>("audioDie", &Derived::audioDie)
        .template field<ObjectRef>("sang", &Derived::sang)
        .template field<ObjectRef>("arrow", &Derived::arrow)
        .template field<Ref<touchButton>>("btnA", &Derived::btnA)
        .template field<Ref<touchButton>>("btnD", &Derived::btnD)
        .template field<Ref<touchButton>>("btnW", &Derived::btnW)
        .template field<ObjectRef>("popHS", &Derived::popHS)
        .method("flip", &Derived::flip)
        .method("Jump", &Derived::Jump)
        .method("hoisinh", &Derived::hoisinh)
        .method("pDie", &Derived::pDie)
        .method("pVic", &Derived::pVic)
        .sequence("hsCanDie", &Derived::hsCanDie);
}

template <class Derived>
void CharacterController<Derived>::onStart() {
    dieLaze = false;
    Die = false;
    faceRight_ = true;
    // Looked up once here, then fetched through get() at each use, so a character without one of
    // these components just skips that step.
    anim_ = object().template getComponent<Animator>();
    rb_ = object().template getComponent<Body2D>();
    col_ = object().template getComponent<Collider2D>();
    audioJump_ = object().template getComponent<AudioSource>();
    canMove = true;
    canJump = true;
}

template <class Derived>
bool CharacterController<Derived>::hasInput() {
    // One flag shared by both characters selects the one being steered, so exactly one of two
    // opposite kInputFlag values matches; pVic() hands it over.
    return InputManager::fire == Derived::kInputFlag;
}

template <class Derived>
void CharacterController<Derived>::onFrame() {
    readHorizontalInput();
    // Under a level pop-up nothing steers a character: neither a key nor a control the pop-up leaves uncovered.
    const bool jumpHeld =
        !InputManager::popUpShown() && (stateOf(btnW) == ButtonState::Held || input().key(Key::UpArrow));
    // Despite its name, jumped_ is true when the character is ready to jump. It is tested before
    // the line that sets it again, so a key held through a landing jumps in the following frame,
    // not in the same one.
    if (canJump && hasInput() && jumpHeld && jumped_) Jump();
    if (ground || (Derived::kRearmOnStill && verticalSpeed() == 0)) jumped_ = true;
    if (Animator* a = anim_.get()) a->setFloat(anim::kRbY, verticalSpeed());
    // Laser death: a hit counts even if the beam has moved away since.
    if (self().laserSwitch() && dieLaze && !laserGrace_) {
        if (Derived::kLogsLaserDeath) log::info("die");
        deathSequence();
        // The hit is used up even when the character was already dead and deathSequence() returned
        // at once; otherwise it would kill again after a revival.
        dieLaze = false;
    }
}

template <class Derived>
void CharacterController<Derived>::readHorizontalInput() {
    if (!canMove || !hasInput() || InputManager::popUpShown()) {
        // Clearing move_ here stops a character that loses control while a key is held, instead of
        // leaving the last direction in place.
        move_ = {0, 0};
        setRun(false);
        return;
    }
    const Input& in = input();
    // Left wins when both directions are held.
    if ((btnA && btnA->down()) || in.key(Key::LeftArrow)) {
        move_ = {-1, 0};
        setRun(true);
        if (faceRight_) flip();
    } else if ((btnD && btnD->down()) || in.key(Key::RightArrow)) {
        move_ = {1, 0};
        setRun(true);
        if (!faceRight_) flip();
    } else {
        move_ = {0, 0};
        setRun(false);
    }
}

template <class Derived>
void CharacterController<Derived>::flip() {
    // faceRight_ and the sign of the x scale must change together, since readHorizontalInput()
    // decides from the flag alone whether to mirror.
    faceRight_ = !faceRight_;
    Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().setLocalScale(s);
}

template <class Derived>
void CharacterController<Derived>::Jump() {
    if (!ground) return;
    if (AudioSource* a = audioJump_.get()) a->play();
    jumped_ = false;
    ground = false;
    // Leaves the ridden object before taking off, so that a moving lift no longer carries the
    // character.
    detach();
    // Replaces the whole velocity, including any fall. The sideways part can be zero because
    // Movement() shifts the position itself.
    if (Body2D* body = rb_.get()) body->setVelocity({0, kJumpSpeed});
    setRun(false);
}

template <class Derived>
void CharacterController<Derived>::Movement(Vec2 move) {
    if (move.x == 0) return;
    bool clearBlocker = false;
    if (Object* blocker = ObjCan.get()) {
        const float toBlocker = blocker->transform().position().x - transform().position().x;
        // With the blocker at x = 5 and the character at x = 3, a move of +1 has the same sign as
        // 5 - 3 and is refused; a move of -1 goes ahead and then forgets the blocker.
        if (sign(move.x) == sign(toBlocker)) return;  // pushing into it
        clearBlocker = true;
    }
    const float m = move.x * playerSpeed_;
    // On the ground the step follows the surface, at right angles to its normal. For normal (0.6,
    // 0.8) and m = 2 it is (1.6, -1.2), still 2 long, so slopes do not change the speed; a flat
    // floor (0, 1) gives (2, 0). In the air it is purely horizontal.
    const Vec3 offset = ground ? Vec3{m * MoveDirection_.y, -m * MoveDirection_.x, 0} : Vec3{m, 0, 0};
    // The physics step's length: the same speed at every frame rate.
    transform().setPosition(transform().position() + offset * gameTime().deltaTime());
    if (clearBlocker) ObjCan.reset();
}

template <class Derived>
bool CharacterController<Derived>::below(const Contact2D& p) const {
    return p.point.y < transform().position().y;
}

template <class Derived>
float CharacterController<Derived>::verticalSpeed() const {
    const Body2D* body = rb_.get();
    return body ? body->velocity().y : 0.0f;
}

template <class Derived>
void CharacterController<Derived>::onCollisionBegin(const Collision2D& c) {
    Object& other = *c.otherObject;
    const std::string& tag = other.tag();
    const auto& contacts = c.contacts;
    if (c.enabled && tag != tags::kBox && tag != Derived::kOtherTag) {
        // The number of contacts tells the shapes apart: one is a corner or a slope, two at the
        // same height are a flat floor and two at different heights a side face. Any other number
        // is ignored.
        if (contacts.size() == 1) {
            // A corner met while rising is no floor yet: landing waits for the character to stand.
            if (below(contacts[0]) && (isWall(contacts[0]) || verticalSpeed() <= kStillSpeed)) {
                if (isWall(contacts[0])) ObjCan = &other;
                else if (!pressesFromAbove(contacts[0])) land(other, contacts[0]);
            }
        } else if (contacts.size() == 2) {
            if (contacts[0].point.y != contacts[1].point.y) ObjCan = &other;
            else if (below(contacts[0]) && !pressesFromAbove(contacts[0])) land(other, contacts[0]);
        }
    }
    if (tag == tags::kBox || tag == Derived::kOtherTag) landOnSupport(c);
}

template <class Derived>
void CharacterController<Derived>::land(Object& other, const Contact2D& p) {
    ground = true;
    MoveDirection_ = p.normal;
    // The character's own pool is ground to stand on but never becomes its parent.
    if (other.tag() != Derived::kOwnPool) ride(other);
}

// A box or the other character: stand on it, never ride it.
template <class Derived>
void CharacterController<Derived>::landOnSupport(const Collision2D& c) {
    if (c.contacts.size() != 1 || !below(c.contacts[0])) return;
    ground = true;
    // Only a contact at least 0.5 below the character's position sets the walking direction: at y
    // = 2 a contact at 1.5 does, while one at 1.8 grounds the character but keeps the earlier
    // normal.
    if (transform().position().y - c.contacts[0].point.y >= kSupportHeight) MoveDirection_ = c.contacts[0].normal;
}

template <class Derived>
void CharacterController<Derived>::onCollisionContinue(const Collision2D& c) {
    Object& other = *c.otherObject;
    const std::string& tag = other.tag();
    const auto& contacts = c.contacts;
    // Skipping these tags also keeps the revival point off boxes, the other character and deadly
    // surfaces, so hs_ stays at the last ordinary ground.
    const bool ignored = tag == tags::kBox || tag == Derived::kKillingPool || tag == tags::kPoison ||
                         tag == Derived::kOtherTag;
    if (c.enabled && !ignored) {
        // Falling counts as still too, since any negative speed is below the limit; only rising
        // faster than 0.1 does not.
        const bool still = verticalSpeed() <= kStillSpeed;
        if (contacts.size() == 1 && below(contacts[0])) {
            const Contact2D& p = contacts[0];
            // A contact at (3, 1) gives the revival point (3, 2). This is stored before the speed
            // test, so a single contact updates it even while rising.
            hs_ = {p.point.x, p.point.y + kRevivalHeight, 0};
            if (still && !pressesFromAbove(p)) {
                if (!isWall(p)) {
                    ground = true;  // come to stand where the collision began while rising
                    MoveDirection_ = p.normal;
                    if (tag != Derived::kOwnPool) ride(other);
                } else {
                    ObjCan = &other;
                }
            }
        } else if (contacts.size() == 2 && contacts[0].point.y == contacts[1].point.y) {
            const Contact2D& p = contacts[0];
            if (!still) {
                // Level contacts met while rising are taken as an obstacle, not as a floor.
                ObjCan = &other;
            } else if (below(p) && !pressesFromAbove(p)) {
                hs_ = {p.point.x, p.point.y + kRevivalHeight, 0};
                MoveDirection_ = p.normal;
                if (tag != Derived::kOwnPool) ride(other);
            }
        }
    }
    // Boxes were skipped above, so the normal is refreshed here, under the same height rule as in
    // landOnSupport().
    if (tag == tags::kBox && contacts.size() == 1 && below(contacts[0]) &&
        transform().position().y - contacts[0].point.y >= kSupportHeight)
        MoveDirection_ = contacts[0].normal;
}

template <class Derived>
void CharacterController<Derived>::onCollisionEnd(const Collision2D& c) {
    Object& other = *c.otherObject;
    // Only losing contact with the object being ridden detaches the character; brushing past
    // another one leaves the parent alone.
    if (c.enabled && rides(other)) {
        detach();
        setRun(false);
    }
    if (ObjCan.get() == &other) ObjCan.reset();
    self().onContactEnded(other.tag());
}

template <class Derived>
void CharacterController<Derived>::onTriggerEnter(Collider2D& other) {
    const std::string& tag = other.object().tag();
    if (tag == Derived::kKillingPool) deathSequence();
    if (tag == tags::kPoison) deathSequence();
}

template <class Derived>
void CharacterController<Derived>::ride(Object& other) {
    // Runs again for every step of a lasting contact, so the parent is compared first to avoid
    // attaching anew each time.
    if (transform().parent() != &other.transform() && mayRide(other)) transform().setParent(&other.transform(), true);
}

template <class Derived>
bool CharacterController<Derived>::rides(const Object& other) const {
    const Transform* p = transform().parent();
    return p && &p->object() == &other;
}

template <class Derived>
void CharacterController<Derived>::detach() {
    if (transform().parent()) transform().setParent(nullptr, true);
}

template <class Derived>
void CharacterController<Derived>::setRun(bool run) {
    if (Animator* a = anim_.get()) a->setBool(anim::kIsRun, run);
}

// Once until revived: every killing object entered in one step reports (as does a
// diamond entered beside them, whatever the order of the scene's objects), and the
// first of them kills.
template <class Derived>
void CharacterController<Derived>::deathSequence() {
    // Later killers in the same life stop here, so the sound and the animation start once.
    if (Die) return;
    Die = true;
    show(sang, false);
    if (Animator* a = anim_.get()) {
        // The animator is enabled before the flag is set, in case something had switched it off
        // and the death animation would not play.
        a->setEnabled(true);
        a->setBool(anim::kIsDie, true);
    }
    canJump = false;
    canMove = false;
    if (Collider2D* collider = col_.get()) collider->setEnabled(false);
    if (AudioSource* a = audioDie.get()) a->play();
    if (Body2D* body = rb_.get()) {
        body->setVelocity({0, 0.1f});
        body->setKinematic(true);
    }
}

template <class Derived>
void CharacterController<Derived>::hoisinh() {
    // Comes before the grace starts, which counts game time and would not run out while the scale
    // was 0.
    gameTime().setTimeScale(1);
    Die = false;
    show(popHS, false);
    if (Animator* a = anim_.get()) {
        a->setBool(anim::kIsDie, false);
        a->play(Derived::kIdleState, 0);
    }
    transform().setPosition(moveTowards(transform().position(), hs_, kRevivalReach));
    show(sang, true);
    canJump = true;
    canMove = true;
    if (Collider2D* collider = col_.get()) collider->setEnabled(true);
    if (Body2D* body = rb_.get()) {
        body->setVelocity({0, 0});
        body->setKinematic(false);
    }
    if (self().laserSwitch()) {
        // A grace still running is stopped first. If the character were revived again one second
        // into it, the old run would end the new grace one second early.
        stopSequence("hsCanDie");
        startSequence("hsCanDie");
    }
}

// A grace in game time after a revival: the laser death check does not run, and
// hits that arrived meanwhile are dropped at its end.
template <class Derived>
Sequence CharacterController<Derived>::hsCanDie() {
    laserGrace_ = true;
    co_await waitSeconds(kLaserGraceSeconds);
    dieLaze = false;
    laserGrace_ = false;
}

// A grace cut short by deactivation ends as it would have.
template <class Derived>
void CharacterController<Derived>::onDisabled() {
    if (!laserGrace_) return;
    laserGrace_ = false;
    dieLaze = false;
}

template <class Derived>
void CharacterController<Derived>::pDie() {
    // Ending the level is left to the InputManager; without one, nothing happens.
    if (InputManager* m = InputManager::manager.get()) m->die();
}

template <class Derived>
void CharacterController<Derived>::pVic() {
    object().setActive(false);
    InputManager* m = InputManager::manager.get();
    if (!m) return;
    const ObjectRef& other = Derived::kInputFlag ? m->Pwater : m->Pfire;
    // Control passes on only if the other character is still active. For kInputFlag true that is
    // Pwater, and the flag becomes false; once both have left, it stays as it is.
    if (other && other->activeInHierarchy()) InputManager::fire = !Derived::kInputFlag;
}

// The member definitions live in this source file, so other files can link only against the types
// instantiated here; another character class needs its own lines.
template class CharacterController<FireController>;
template class CharacterController<IceController>;
// describeShared() is itself a template, which instantiating the class does not cover, so each
// builder type is named separately.
template void CharacterController<FireController>::describeShared(ClassBuilder<FireController>&);
template void CharacterController<IceController>::describeShared(ClassBuilder<IceController>&);

}  // namespace ef::game
