/*
 * Starts and stops named sound groups by passing each call on to the runtime's audio system, which
 * is looked up anew every time; without that system a call does nothing.
 */
#include "game/frontend/audio_control.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace ef::game {

void AudioControl::describe(ClassBuilder<AudioControl>& c) {
    c.method("OpenSound", &AudioControl::OpenSound)
        .method("StopSound", &AudioControl::StopSound)
        .method("StopAllSound", &AudioControl::StopAllSound);
}

void AudioControl::onCreated() {
    object().keepAcrossLoads();
    Instance = this;
}

AudioSystem* AudioControl::audio() const { return runtime().system<AudioSystem>(); }

void AudioControl::OpenSound(const std::string& name) {
    // The switch is read only when a group is started, so turning it off does not silence what
    // already plays; that takes StopAllSound.
    if (!enbaleSound) return;
    if (AudioSystem* a = audio()) a->playGroup(name, 1);
}

void AudioControl::StopSound(const std::string& name) {
    if (AudioSystem* a = audio()) a->stopGroup(name);
}

void AudioControl::StopAllSound() {
    if (AudioSystem* a = audio()) a->stopAllGroups();
}

}  // namespace ef::game
