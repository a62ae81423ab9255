#pragma once
// The first collider a ray cast meets.
#include "engine/core/math.h"

namespace ef {

class Collider2D;

struct RayHit2D {
    Collider2D* collider = nullptr;  // null: nothing was hit
    Vec2 point;
    Vec2 normal;                     // surface normal at the hit, facing the ray's origin
    float distance = 0;              // from the ray's origin

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace ef
