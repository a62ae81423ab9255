#pragma once
// Reading a loaded tree the way content rules need it: a component's fields as
// the scene sets them, and where an object stands in the world.
#include <memory>
#include <string_view>

#include "engine/core/class_registry.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/value_normalizer.h"

namespace ef {

// A component as a scene sets it: plain values over the class defaults, and
// references as the ids the scene gives them (0: unset).
class SceneFields {
public:
    explicit SceneFields(const ComponentDesc& desc) : desc_(desc), defaults_(desc.cls->create()) {}

    template <class F>
    F value(std::string_view field) const {
        const FieldInfo& f = *desc_.cls->findField(field);
        F out = *static_cast<const F*>(f.address(*defaults_));
        if (const nlohmann::json* v = member(field)) readPlainValue(*f.type, *v, &out);
        return out;
    }
    bool isSet(std::string_view field) const;
    // Arrays of references: the number of elements and whether element i is set.
    int count(std::string_view field) const;
    bool isSet(std::string_view field, int i) const;

private:
    const nlohmann::json* member(std::string_view field) const;
    const ComponentDesc& desc_;
    std::unique_ptr<Component> defaults_;
};

// The component of class `className` on the object, or null.
const ComponentDesc* findComponent(const ObjectDesc& object, std::string_view className);
// The object's position in the world, through its parents' positions, rotations and scales.
Vec2 worldPosition(const ObjectTree& tree, const ObjectDesc& object);
// Active itself and under active parents.
bool activeInTree(const ObjectTree& tree, const ObjectDesc& object);

}  // namespace ef
