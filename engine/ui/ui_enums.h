#pragma once
// Enumerations of user-interface fields, with their names in scene files.
#include <array>

#include "engine/core/field_type.h"

namespace ef {

// Where content sits inside a rectangle.
enum class UiAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// Font of a text: Auto picks the CJK font when the text needs it.
enum class UiFont { Auto, Latin, Cjk };
enum class UiAxis { Vertical, Horizontal };

template <>
struct EnumNames<UiAlign> {
    static constexpr const char* kName = "UiAlign";
    static constexpr std::array kValues{"TopLeft",    "Top",    "TopRight", "Left",       "Center",
                                        "Right",      "BottomLeft", "Bottom", "BottomRight"};
};
template <>
struct EnumNames<UiFont> {
    static constexpr const char* kName = "UiFont";
    static constexpr std::array kValues{"Auto", "Latin", "Cjk"};
};
template <>
struct EnumNames<UiAxis> {
    static constexpr const char* kName = "UiAxis";
    static constexpr std::array kValues{"Vertical", "Horizontal"};
};

// Fraction of the free space before the content along x (0, 0.5, 1) and y.
constexpr float alignX(UiAlign a) { return static_cast<int>(a) % 3 * 0.5f; }
constexpr float alignY(UiAlign a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace ef
