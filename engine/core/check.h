#pragma once
// Checks at the runtime's public entry points. A failed check is a caller's
// fault: a debug build stops there with the check's message; a release build
// logs the refusal (once per check) and the call changes nothing.
//
//   void Transform::setPosition(Vec3 p) {
//       if (!check(isFinite(p), "Transform::setPosition: position is not finite")) return;
//       ...
#include <cmath>

#include "engine/core/math.h"

namespace ef {

// Reports a failed check: aborts in a debug build, logs once per message otherwise.
void failedCheck(const char* message);

[[nodiscard]] inline bool check(bool ok, const char* message) {
    if (!ok) failedCheck(message);
    return ok;
}

inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace ef
