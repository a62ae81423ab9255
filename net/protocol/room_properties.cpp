/*
 * Holds a small table tying a property key to who may write it and which types it takes. The
 * refusal check looks up each key of an update and returns a message for the first broken rule.
 */
#include "net/protocol/room_properties.h"

#include "net/protocol/limits.h"

namespace ef::net {

namespace {

bool sceneValue(const Value& v) { return std::holds_alternative<std::string>(v) || std::holds_alternative<std::int32_t>(v); }
bool flagValue(const Value& v) { return std::holds_alternative<bool>(v); }

constexpr RoomPropertyRule kRules[] = {
    {kSceneProperty, true, sceneValue, "a scene name or build index"},
    {kRedProperty, true, flagValue, "a bool"},
};

}  // namespace

const RoomPropertyRule* roomPropertyRule(std::string_view key) {
    for (const RoomPropertyRule& rule : kRules)
        if (key == rule.key) return &rule;
    return nullptr;
}

std::string roomPropertyRefusal(const Properties& update, bool byMaster) {
    for (const auto& [key, value] : update) {
        const RoomPropertyRule* rule = roomPropertyRule(key);
        if (!rule) continue;
        if (rule->masterOnly && !byMaster) return "only the master sets " + key;
        // Nil passes neither check in the table, so an update cannot remove a key that has a rule.
        if (!rule->accepts(value)) return key + " must be " + rule->values;
    }
    return {};
}

}  // namespace ef::net
