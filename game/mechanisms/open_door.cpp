/*
 * Polls the key counter each frame and, once it reports success, plays the sound and swaps the
 * door pictures. Trigger entries record the two characters separately, and onFrame joins the
 * records into openFire. A record is not cleared on leaving, so the characters need not be in the
 * door together.
 */
#include "game/mechanisms/open_door.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "game/core/tags.h"
#include "game/mechanisms/kc_blue_text.h"

namespace ef::game {

void OpenDoor::describe(ClassBuilder<OpenDoor>& c) {
    c.field("doorClose", &OpenDoor::doorClose).field("doorOpen", &OpenDoor::doorOpen);
}

void OpenDoor::onStart() {
    openFire = false;
    fireOpenDoor = false;
    iceOpenDoor = false;
    door_ = object().getComponent<AudioSource>();
}

bool OpenDoor::keyOK() {
    if (const KCblueText* counter = KCblueText::Instance.get()) return counter->keyOK;
    if (!warnedNoCounter_) {
        warnedNoCounter_ = true;
        log::warning("door \"" + object().name() + "\": the scene has no key counter, the door stays shut");
    }
    return false;
}

void OpenDoor::onFrame() {
    if (keyOK()) {
        // Limits the sound to the first open frame, while the picture switches below are repeated
        // in each one.
        if (!OnsoundDoor_) {
            if (AudioSource* a = door_.get()) a->play();
            OnsoundDoor_ = true;
        }
        if (Object* o = doorClose.get()) o->setActive(false);
        if (Object* o = doorOpen.get()) o->setActive(true);
    }
    if (fireOpenDoor && iceOpenDoor) openFire = true;
}

void OpenDoor::onTriggerEnter(Collider2D& other) {
    const Object& o = other.object();
    // The key is asked for at the moment of entry, so a character already inside when the door
    // opens has to leave and enter again.
    if (o.compareTag(tags::kFire) && keyOK()) fireOpenDoor = true;
    if (o.compareTag(tags::kIce) && keyOK()) iceOpenDoor = true;
}

}  // namespace ef::game
