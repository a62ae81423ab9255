#pragma once
// Marks the item template of the cross-promotion panels.
#include "engine/core/component.h"

namespace ef::game {

class itemMoreGame : public Component {
public:
    static constexpr const char* kClassName = "itemMoreGame";
};

}  // namespace ef::game
