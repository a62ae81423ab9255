#pragma once
// What the fire and the ice character share: input, facing, jumping, movement,
// contacts with the level, hazards, death and revival. Each character class
// derives from CharacterController<Itself>, so the class-wide flags below exist
// once per character class.
//
// A derived class supplies, as static members: kInputFlag (the value of
// InputManager::fire that gives it the input), kOtherTag, kKillingPool,
// kOwnPool, kIdleState, kJumpedAtStart, kRearmOnStill (re-arm the jump when the
// vertical speed is exactly 0), kLogsLaserDeath; and as members laserSwitch()
// and onContactEnded(tag).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/touch_button.h"

namespace ef {
class Body2D;
class Collider2D;
class Animator;
class AudioSource;
struct Collision2D;
struct Contact2D;
}  // namespace ef

namespace ef::game {

template <class Derived>
class CharacterController : public Component {
public:
    // Class-wide flags, one value per character class (see the level controller).
    static inline bool canMove = false;
    static inline bool canJump = false;
    static inline bool Die = false;
    static inline bool dieLaze = false;

    static constexpr float kSpeed = 3;
    static constexpr float kJumpSpeed = 6.5f;
    static constexpr float kLaserGraceSeconds = 2;

    // Scene data.
    Ref<AudioSource> audioDie;
    ObjectRef sang;   // glow
    ObjectRef arrow;  // marker shown while the character has the input
    ObjectRef popHS;  // revive pop-up
    Ref<touchButton> btnA, btnD, btnW;

    bool ground = false;
    ObjectRef ObjCan;  // side blocker

    void flip();
    void Jump();
    void Movement(Vec2 move);
    // Revival at the revival point; the level controller calls it.
    void hoisinh();
    // Entry points of the death and the victory animation.
    void pDie();
    void pVic();
    // Laser levels: after a revival, laser hits do not count for a while.
    Sequence hsCanDie();

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override { Movement(move_); }
    void onDisabled() override;
    void onCollisionBegin(const Collision2D& c) override;
    void onCollisionContinue(const Collision2D& c) override;
    void onCollisionEnd(const Collision2D& c) override;
    void onTriggerEnter(Collider2D& other) override;

    Vec3 revivalPoint() const { return hs_; }
    Vec2 moveDirection() const { return MoveDirection_; }
    bool facingRight() const { return faceRight_; }
    bool laserGrace() const { return laserGrace_; }
    Animator* animator() const { return anim_.get(); }

protected:
    // Registers the fields and methods both characters share.
    template <class Builder>
    static void describeShared(Builder& c);

    float playerSpeed_ = kSpeed;

    // Whether landing on `other` makes the character ride it (become its child).
    virtual bool mayRide(const Object& other) const { return true; }

private:
    static bool hasInput();
    Derived& self() { return static_cast<Derived&>(*this); }
    bool below(const Contact2D& p) const;
    float verticalSpeed() const;
    void readHorizontalInput();
    void land(Object& other, const Contact2D& p);
    void landOnSupport(const Collision2D& c);
    void ride(Object& other);
    bool rides(const Object& other) const;
    void detach();
    void deathSequence();
    void setRun(bool run);

    Ref<AudioSource> audioJump_;
    Ref<Body2D> rb_;
    Ref<Collider2D> col_;
    Ref<Animator> anim_;
    bool faceRight_ = true;
    Vec2 MoveDirection_{};
    bool jumped_ = Derived::kJumpedAtStart;
    Vec2 move_{};
    Vec3 hs_{};
    bool laserGrace_ = false;
};

}  // namespace ef::game
