/*
 * Forwards a scene's sound requests to the shared AudioControl by group name. The start and
 * destroy hooks go through the same Play and Stop that scenes can bind.
 */
#include "game/frontend/sound_cue.h"

#include "game/frontend/audio_control.h"

namespace ef::game {

void SoundCue::describe(ClassBuilder<SoundCue>& c) {
    c.field("group", &SoundCue::group)
        .field("playOnStart", &SoundCue::playOnStart)
        .field("stopOnDestroy", &SoundCue::stopOnDestroy)
        .method("Play", &SoundCue::Play)
        .method("Stop", &SoundCue::Stop);
}

void SoundCue::Play() {
    // Looked up on each call and not cached; without an AudioControl the cue stays silent.
    if (AudioControl* audio = AudioControl::Instance.get()) audio->OpenSound(group);
}

void SoundCue::Stop() {
    if (AudioControl* audio = AudioControl::Instance.get()) audio->StopSound(group);
}

void SoundCue::onStart() {
    if (playOnStart) Play();
}

void SoundCue::onDestroyed() {
    if (stopOnDestroy) Stop();
}

}  // namespace ef::game
