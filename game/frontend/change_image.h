#pragma once
// Shows one of two sprites by which character has the input
// (InputManager::fire): `ima1`'s for the fire character, `ima2`'s for the ice one.
#include "engine/core/component.h"

namespace ef {
class UiImage;
}

namespace ef::game {

class changeImage : public Component {
public:
    static constexpr const char* kClassName = "changeImage";
    static void describe(ClassBuilder<changeImage>& c);

    Ref<UiImage> ima1, ima2;
    Ref<UiImage> myImage;  // the image on this object, found when it starts

    void onStart() override;
    void onFrame() override;
};

}  // namespace ef::game
