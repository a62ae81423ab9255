/*
 * Toggles the shared switch for named sounds and keeps its own image in step with it. Turning the
 * switch off also stops the groups that are playing.
 */
#include "game/frontend/buttong_sound_control.h"

#include "engine/core/log.h"
#include "engine/ui/ui_image.h"
#include "game/frontend/audio_control.h"

namespace ef::game {

void buttongSoundControl::describe(ClassBuilder<buttongSoundControl>& c) {
    c.field("sprOn", &buttongSoundControl::sprOn)
        .field("sprOff", &buttongSoundControl::sprOff)
        .method("ClickSound", &buttongSoundControl::ClickSound);
}

void buttongSoundControl::onEnabled() {
    // The switch is static and can change while this object is disabled, so the sprite is
    // refreshed on every enable.
    _img = object().getComponent<UiImage>();
    showState();
}

void buttongSoundControl::showState() {
    if (UiImage* img = _img.get()) img->setLook(AudioControl::enbaleSound ? sprOn : sprOff);
}

void buttongSoundControl::ClickSound() {
    AudioControl::enbaleSound = !AudioControl::enbaleSound;
    showState();
    if (AudioControl::enbaleSound) {
        log::info("theem dong mo am thanh bg vao");
    } else if (AudioControl* audio = AudioControl::Instance.get()) {
        // OpenSound only blocks new sounds, so running ones are stopped here. Turning the switch
        // on again restarts none of them.
        audio->StopAllSound();
    }
}

}  // namespace ef::game
