#pragma once
// The exit door: opens once the key counter reports every diamond collected,
// records each character that enters it open, and raises openFire when both have.
#include "engine/core/component.h"

namespace ef {
class AudioSource;
}

namespace ef::game {

class OpenDoor : public Component {
public:
    static constexpr const char* kClassName = "OpenDoor";
    static void describe(ClassBuilder<OpenDoor>& c);

    static inline Ref<OpenDoor> opdoor;  // the door of the current scene

    bool openFire = false;      // both characters have entered: the level is won
    bool fireOpenDoor = false;  // the fire character has entered the open door
    bool iceOpenDoor = false;   // the ice character has entered the open door
    ObjectRef doorClose;        // picture of the shut door
    ObjectRef doorOpen;         // picture of the open door

    void onCreated() override { opdoor = this; }
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    // The counter's keyOK; a scene without a counter keeps the door shut.
    bool keyOK();

    Ref<AudioSource> door_;
    bool OnsoundDoor_ = false;
    bool warnedNoCounter_ = false;
};

}  // namespace ef::game
