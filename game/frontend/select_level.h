#pragma once
// A level button that loads its build index at once: no loading screen, no
// next-scene slot and no rating gate.
#include "engine/core/component.h"

namespace ef {
class AudioSource;
class UiButton;
}  // namespace ef

namespace ef::game {

class selectLevel : public Component {
public:
    static constexpr const char* kClassName = "selectLevel";
    static void describe(ClassBuilder<selectLevel>& c);

    int level = 0;  // build index to load
    Ref<AudioSource> audioClick;
    Ref<UiButton> btn;  // the button on this object, found when it starts

    void selectLV();

    void onStart() override;
};

}  // namespace ef::game
