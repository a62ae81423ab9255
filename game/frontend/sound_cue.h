#pragma once
// A named sound of a scene, played through AudioControl::Instance (which lives
// in the entry scene, out of reach of other scenes' bindings): optionally when
// its object starts, and by the bindable Play and Stop. With `stopOnDestroy`
// the group stops when the object goes (background music of one scene).
#include <string>

#include "engine/core/component.h"

namespace ef::game {

class SoundCue : public Component {
public:
    static constexpr const char* kClassName = "SoundCue";
    static void describe(ClassBuilder<SoundCue>& c);

    std::string group;
    bool playOnStart = false;
    bool stopOnDestroy = false;

    void Play();
    void Stop();

    void onStart() override;
    void onDestroyed() override;
};

}  // namespace ef::game
