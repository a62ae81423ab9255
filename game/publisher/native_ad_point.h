#pragma once
// Asks for a native advert each time its object is enabled.
#include "engine/core/component.h"

namespace ef::game {

class NativeAdPoint : public Component {
public:
    static constexpr const char* kClassName = "NativeAdPoint";
    void onEnabled() override;
};

}  // namespace ef::game
