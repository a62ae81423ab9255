/*
 * Plain value types with componentwise arithmetic, plus a quaternion with degree conversions for
 * turns about z. Vec2 widens to Vec3 with z = 0, so 2D values can go where 3D ones are expected;
 * the way back is the explicit xy(). Equality is exact float comparison with no tolerance. Quat's
 * rotate() and inverse() expect unit length, which fromEulerZ() gives and nothing here restores
 * after repeated products.
 */
#pragma once
// Small vector, rotation and colour types shared by every module.
#include <cmath>

namespace ef {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a 2D engine's widening
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// Moves `current` toward `target` by at most `maxDistance`, landing exactly on the
// target when it is closer than that.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float dist = d.length();
    // The zero test also covers a negative maxDistance, where the division below would otherwise
    // be 0/0. From (0,0,0) to (3,4,0) with maxDistance 2, the distance is 5 and the result is
    // (1.2, 1.6, 0).
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static Quat fromEulerZ(float degrees) {
        // Quaternions hold half the angle: 90 degrees gives z = sin(45°) and w = cos(45°), both
        // about 0.7071.
        float h = degrees * 0.5f * 3.14159265358979f / 180.0f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    // Rotation about z in degrees, in (-180, 180].
    float eulerZ() const { return 2.0f * std::atan2(z, w) * 180.0f / 3.14159265358979f; }
    // a * b turns by b first and then by a; the order matters once the axes differ.
    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Vec3 rotate(Vec3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vec3 q{x, y, z};
        // For a 90 degree turn of (1,0,0) about z, t is (0, 1.414, 0); t * w adds (0,1,0) and
        // cross(q, t) adds (-1,0,0), giving (0,1,0).
        Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }

private:
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace ef
