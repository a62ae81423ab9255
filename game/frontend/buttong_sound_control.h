#pragma once
// The switch of named-sound playback (AudioControl::enbaleSound), independent
// of the global audio pause. Its image shows the switch's state.
#include "engine/core/component.h"

namespace ef {
class UiImage;
}

namespace ef::game {

class buttongSoundControl : public Component {
public:
    static constexpr const char* kClassName = "buttongSoundControl";
    static void describe(ClassBuilder<buttongSoundControl>& c);

    LookRef sprOn, sprOff;
    Ref<UiImage> _img;  // the image on this object, found each time it is enabled

    void ClickSound();

    void onEnabled() override;

private:
    void showState();
};

}  // namespace ef::game
