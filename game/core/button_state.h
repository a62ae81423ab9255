#pragma once
// State of an on-screen button in the current frame, computed by touchButton.
#include <array>

#include "engine/core/field_type.h"

namespace ef::game {

enum class ButtonState { None = 0, PressedDown = 1, Released = 2, Held = 3 };

}  // namespace ef::game

template <>
struct ef::EnumNames<ef::game::ButtonState> {
    static constexpr const char* kName = "ButtonState";
    static constexpr std::array kValues{"None", "PressedDown", "Released", "Held"};
};
