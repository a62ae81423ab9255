#pragma once
// Small vector functions shared by the user-interface sources.
#include <algorithm>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace ef::ui {

constexpr Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// Component 0 (x) or 1 (y).
constexpr float at(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

inline Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace ef::ui
