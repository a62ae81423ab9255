/*
 * Describes the settings of an object as a table, so code can read, write or list them by name
 * without knowing the struct.
 */
#include "engine/scene/object_class.h"

namespace ef {

const std::vector<ObjectClassMember>& objectClassMembers() {
    // The field type must match the member whose address the function returns, because values are
    // accessed through an untyped pointer.
    static const std::vector<ObjectClassMember> members{
        {"tag", &fieldTypeOf<std::string>(), [](ObjectSettings& s) -> void* { return &s.tag; }},
        {"layer", &fieldTypeOf<int>(), [](ObjectSettings& s) -> void* { return &s.layer; }},
        {"active", &fieldTypeOf<bool>(), [](ObjectSettings& s) -> void* { return &s.active; }},
        {"scale", &fieldTypeOf<Vec2>(), [](ObjectSettings& s) -> void* { return &s.scale; }},
    };
    return members;
}

const ObjectClassMember* findObjectClassMember(std::string_view name) {
    for (const auto& m : objectClassMembers())
        if (name == m.name) return &m;
    return nullptr;
}

}  // namespace ef
