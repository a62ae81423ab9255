#pragma once
// The "Object" class of scene files: an object's own settings, beside its
// components. Its name is the Tiled object's name.
#include <string>
#include <vector>

#include "engine/core/class_registry.h"

namespace ef {

constexpr const char* kObjectClassName = "Object";
constexpr int kLayerCount = 32;

struct ObjectSettings {
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec2 scale{1, 1};
};

struct ObjectClassMember {
    const char* name;
    const FieldType* type;
    void* (*address)(ObjectSettings&);
};

const std::vector<ObjectClassMember>& objectClassMembers();
const ObjectClassMember* findObjectClassMember(std::string_view name);

}  // namespace ef
