/*
 * Plays one clip per component through the audio system, remembering the current playback in
 * voice_. play() replaces that voice, while stop(), isPlaying() and setVolume() act on it.
 * Enabling may start the sound and disabling stops it.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef {

namespace {
// The warning is given once for all sources together. Callers that ask the runtime directly, such
// as isPlaying(), stay silent.
AudioSystem* audioOf(Runtime& runtime) {
    AudioSystem* system = runtime.system<AudioSystem>();
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        log::warning("no audio system: audio sources stay silent", "audio");
    }
    return system;
}
}  // namespace

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnCreation", &AudioSource::playOnCreation)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

void AudioSource::onCreated() {
    if (!clip) return;
    if (AudioSystem* audio = runtime().system<AudioSystem>()) audio->prepare(clip.path);
}

void AudioSource::onEnabled() {
    // autoPlayed_ is never unset here, so switching the source off and on again doesn't replay the
    // clip.
    if (!playOnCreation || autoPlayed_) return;
    autoPlayed_ = true;
    play();
}

void AudioSource::onDisabled() {
    // An idle source sends no stop request when it is disabled.
    if (isPlaying()) stop();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("cannot play the disabled audio source of \"" + object().name() + "\"", "audio");
        return;
    }
    AudioSystem* audio = audioOf(runtime());
    if (!audio || !clip) return;
    audio->mixer().stop(voice_);  // a restart, not a stop request
    voice_ = audio->play(clip.path, volume, loop);
}

void AudioSource::stop() {
    AudioSystem* audio = audioOf(runtime());
    if (!audio) return;
    audio->stop(voice_, clip.path);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = runtime().system<AudioSystem>();
    return audio && audio->isPlaying(voice_);
}

void AudioSource::setVolume(float v) {
    // The field is stored even without an audio system, and the next play() uses it.
    volume = v;
    if (AudioSystem* audio = runtime().system<AudioSystem>()) audio->setVolume(voice_, v);
}

}  // namespace ef
