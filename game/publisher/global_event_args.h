#pragma once
// Base of every event of the framework's event bus.
#include <cstdint>
#include <string_view>

#include "engine/core/handle.h"
#include "game/publisher/reference.h"

namespace ef {
class Component;
}

namespace ef::game {

// Who fired an event; reads as missing once that component is destroyed.
using EventSender = Ref<Component>;

class GlobalEventArgs : public Reference {
public:
    // The same for every event of a kind.
    virtual int Id() const = 0;
};

// An event kind's identifier from its full type name (FNV-1a).
constexpr int eventIdOf(std::string_view typeName) {
    std::uint32_t hash = 2166136261u;
    for (char c : typeName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash);
}

}  // namespace ef::game
