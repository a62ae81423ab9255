#pragma once
// Turning one rotation toward another.
#include "engine/core/math.h"

namespace ef::game {

// The angle between two unit rotations, in degrees (0 to 180).
float angleBetween(Quat a, Quat b);
// Spherical interpolation from `a` (t = 0) to `b` (t = 1) along the shorter way.
Quat slerp(Quat a, Quat b, float t);
// Turns `from` toward `to` by at most `maxDegrees`, landing on `to` when it is closer.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace ef::game
