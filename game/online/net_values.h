#pragma once
// The runtime's vectors and rotations as the room service carries them, and back.
#include "engine/core/math.h"
#include "net/protocol/value.h"

namespace ef::game {

inline net::Vec2 toNet(Vec2 v) { return {v.x, v.y}; }
inline net::Vec3 toNet(Vec3 v) { return {v.x, v.y, v.z}; }
inline net::Quat toNet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec2 fromNet(net::Vec2 v) { return {v.x, v.y}; }
inline Vec3 fromNet(net::Vec3 v) { return {v.x, v.y, v.z}; }
inline Quat fromNet(net::Quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace ef::game
