/*
 * Steps one rotation toward another: rotateTowards measures the gap with angleBetween and turns it
 * into the fraction that slerp needs. Inputs must be unit quaternions, as their dot product is
 * read as a cosine.
 */
#include "game/online/rotation_steps.h"

#include <algorithm>
#include <cmath>

namespace ef::game {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat normalized(Quat q) {
    const float n = std::sqrt(dot(q, q));
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

}  // namespace

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap stops rounding above 1
    // from making acos return NaN.
    const float d = std::min(1.0f, std::fabs(dot(a, b)));
    // The dot product gives half the angle: 0.7071 means 45 degrees there, so the rotations are 90
    // degrees apart.
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0) {  // the shorter way
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f)  // nearly equal: a straight blend is exact enough
        return normalized({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    // The zero test matters when maxDegrees is negative: it keeps the line below from dividing by
    // zero.
    if (angle <= maxDegrees || angle == 0) return to;
    // At 90 degrees apart with a limit of 30, t is 1/3.
    return slerp(from, to, maxDegrees / angle);
}

}  // namespace ef::game
