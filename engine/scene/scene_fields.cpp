/*
 * Answers questions about a loaded tree from its JSON values and parent indices, without creating
 * the objects. A field the scene does not set reads as unset or as zero elements.
 */
#include "engine/scene/scene_fields.h"

#include <cmath>
#include <string>

namespace ef {

const nlohmann::json* SceneFields::member(std::string_view field) const {
    auto it = desc_.members.find(std::string(field));
    return it == desc_.members.end() ? nullptr : &*it;
}

bool SceneFields::isSet(std::string_view field) const {
    const nlohmann::json* v = member(field);
    return v && v->is_number_integer() && v->get<int>() != 0;
}

int SceneFields::count(std::string_view field) const {
    const nlohmann::json* v = member(field);
    // An array is stored as an object with "count" and members named "0", "1" and so on.
    return v && v->contains("count") ? (*v)["count"].get<int>() : 0;
}

bool SceneFields::isSet(std::string_view field, int i) const {
    const nlohmann::json* v = member(field);
    // The count decides: with a count of 2, a leftover member "2" reads as unset.
    if (!v || i >= count(field)) return false;
    auto e = v->find(std::to_string(i));
    return e != v->end() && e->is_number_integer() && e->get<int>() != 0;
}

const ComponentDesc* findComponent(const ObjectDesc& object, std::string_view className) {
    for (const ComponentDesc& c : object.components)
        if (c.cls && c.cls->name == className) return &c;
    return nullptr;
}

Vec2 worldPosition(const ObjectTree& tree, const ObjectDesc& object) {
    Vec2 p = object.position.xy();
    // Climbs to the root, applying scale, then rotation, then position. A child at (1, 0) under a
    // parent at (10, 0) with scale 2 and a 90 degree turn goes to (2, 0), (0, 2) and then (10, 2).
    for (int i = object.parent; i >= 0; i = tree.objects[static_cast<std::size_t>(i)].parent) {
        const ObjectDesc& parent = tree.objects[static_cast<std::size_t>(i)];
        const float a = parent.rotationZ * 3.14159265f / 180.0f;
        const Vec2 scaled{p.x * parent.scale.x, p.y * parent.scale.y};
        p = Vec2{scaled.x * std::cos(a) - scaled.y * std::sin(a), scaled.x * std::sin(a) + scaled.y * std::cos(a)} +
            parent.position.xy();
    }
    return p;
}

bool activeInTree(const ObjectTree& tree, const ObjectDesc& object) {
    // One inactive object on the way up settles the answer.
    if (!object.active) return false;
    return object.parent < 0 || activeInTree(tree, tree.objects[static_cast<std::size_t>(object.parent)]);
}

}  // namespace ef
