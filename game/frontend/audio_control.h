#pragma once
// Named-sound playback: plays and stops the sound groups of the audio system
// (content/sounds/groups.json). Its object is kept across scene loads and the
// latest one created is `Instance`. While `enbaleSound` is false (the menu's
// sound switch), OpenSound plays nothing; stopping always works.
#include <string>

#include "engine/core/component.h"

namespace ef {
class AudioSystem;
}

namespace ef::game {

class AudioControl : public Component {
public:
    static constexpr const char* kClassName = "AudioControl";
    static void describe(ClassBuilder<AudioControl>& c);

    static inline Ref<AudioControl> Instance;
    static inline bool enbaleSound = true;  // per process, never saved

    void OpenSound(const std::string& name);
    void StopSound(const std::string& name);
    void StopAllSound();

    void onCreated() override;

private:
    AudioSystem* audio() const;
};

}  // namespace ef::game
