#pragma once
// The quick-match path's networked character: the fire character's controller
// (its movement step, flip and collision rules, tags included) driven by the
// arrow keys or the scene's MatchControls of the owning device, with no
// hazards, death or door. The owned copy records itself in
// LocalPlayerInstance; every copy survives scene loads. Its state is three
// booleans: IsFiring, IsFiring again, die.
//
// Copies owned elsewhere follow their stream and take no contacts, and the
// owned copy stands on another device's copy without riding it: neither
// character ever becomes a child of an object another device moves.
#include "engine/core/math.h"
#include "game/characters/fire_controller.h"
#include "game/online/networked.h"

namespace ef {
class Animator;
class Body2D;
}  // namespace ef

namespace ef::game {

class controllerPlayer : public Networked<FireController> {
public:
    static constexpr const char* kClassName = "controllerPlayer";
    static void describe(ClassBuilder<controllerPlayer>& c);

    // The object of this device's own character; missing until one exists.
    static inline ObjectRef LocalPlayerInstance;

    float playerSpeed = 3;  // scene
    float JumpForce = 0;    // scene; not used here
    bool IsFiring = false;
    bool die = false;

    void ProcessInputs();

    void serializeState(net::StateStream& stream) override;
    void onCreated() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onTriggerEnter(Collider2D&) override {}
    void onCollisionBegin(const Collision2D& c) override;
    void onCollisionContinue(const Collision2D& c) override;
    void onCollisionEnd(const Collision2D& c) override;

    Vec2 moveInput() const { return move; }

protected:
    bool mayRide(const Object& other) const override;

private:
    // Owned here, or every copy reads the input outside a room.
    bool drivenHere() const;
    void readHorizontalKeys();

    Ref<Animator> animator;
    Ref<Body2D> body;
    Ref<NetView> view_;
    Vec2 move;
};

}  // namespace ef::game
