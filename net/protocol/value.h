#pragma once
// The values that calls, state streams and properties carry.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ef::net {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

// A participant of the current room, by number.
struct ParticipantRef {
    std::int32_t number = 0;
    bool operator==(const ParticipantRef&) const = default;
};

// std::monostate is nil: in a property update it removes the key.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec2, Vec3, Quat, ParticipantRef>;

using Properties = std::map<std::string, Value, std::less<>>;

// Reads a value as the type asked for; `fallback` when it holds another type.
template <class T>
T valueOr(const Value& value, T fallback) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    return fallback;
}

// Applies an update: nil removes a key, anything else sets it.
void mergeProperties(Properties& target, const Properties& update);

// "nil", "true", "12", "1.5", "\"text\"", "(1, 2, 3)", "#2" ...
std::string describe(const Value& value);

}  // namespace ef::net
