#pragma once
// Asks for an automatic native advert each time its object is enabled.
#include "engine/core/component.h"

namespace ef::game {

class AutoNativeAdPoint : public Component {
public:
    static constexpr const char* kClassName = "AutoNativeAdPoint";
    void onEnabled() override;
};

}  // namespace ef::game
