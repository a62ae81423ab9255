#pragma once
// Room properties with rules of their own: who may write them and what they
// hold. Any other key is written by any member, with any value.
#include <string>
#include <string_view>

#include "net/protocol/value.h"

namespace ef::net {

// The colour the master chose for its character (true: red).
inline constexpr const char* kRedProperty = "red";

struct RoomPropertyRule {
    const char* key;
    bool masterOnly;
    bool (*accepts)(const Value&);
    const char* values;  // what `accepts` takes, for a refusal
};

// The rule of `key`; nullptr when it has none.
const RoomPropertyRule* roomPropertyRule(std::string_view key);

// Why the update may not be written by this member; empty when it may.
std::string roomPropertyRefusal(const Properties& update, bool byMaster);

}  // namespace ef::net
