#pragma once
// A sound played from an object: one voice at a time (play restarts it).
// `playOnCreation` plays it when the component is first enabled; disabling
// or destroying the component stops it. Needs an AudioSystem in the runtime.
#include "engine/audio/mixer.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/field_type.h"

namespace ef {

class AudioSource : public Component {
public:
    static constexpr const char* kClassName = "AudioSource";
    static void describe(ClassBuilder<AudioSource>& c);

    SoundRef clip;
    float volume = 1;
    bool loop = false;
    bool playOnCreation = false;

    void onEnabled() override;
    void onDisabled() override;
    void onCreated() override;  // makes the sound ahead of its first play

    // A disabled or inactive source does not play (a warning is logged).
    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float v);

private:
    VoiceId voice_ = 0;
    bool autoPlayed_ = false;
};

}  // namespace ef
