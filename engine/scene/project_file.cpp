/*
 * Generates the Tiled project as JSON from the component classes. For each class a new component
 * is created, its fields are written out as default values, and the enumerations and array classes
 * those fields use are added on the way. ProjectTypes collects the types by name and numbers them
 * at the end, so the result does not depend on the order of registration.
 */
#include "engine/scene/project_file.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/class_registry.h"
#include "engine/scene/object_class.h"

namespace ef {
namespace {
using nlohmann::json;

// Tiled's type of a value and, for classes and enumerations, the type's name.
std::pair<std::string, std::string> tiledType(const FieldType& t) {
    // Enumerations are stored as strings and carry their type name beside that, while both kinds
    // of reference become Tiled objects.
    switch (t.kind) {
        case FieldKind::Bool: return {"bool", {}};
        case FieldKind::Int: return {"int", {}};
        case FieldKind::Float: return {"float", {}};
        case FieldKind::String: return {"string", {}};
        case FieldKind::Color: return {"color", {}};
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return {"object", {}};
        case FieldKind::Template:
        case FieldKind::Asset: return {"file", {}};
        case FieldKind::Enum: return {"string", t.name};
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Binding:
        case FieldKind::Array: return {"class", t.name};
    }
    return {"string", {}};
}

json member(const std::string& name, const FieldType& type, json value) {
    auto [tiled, propertyType] = tiledType(type);
    json m = {{"name", name}, {"type", tiled}, {"value", std::move(value)}};
    // Plain types have no type name, and the key is then left out altogether.
    if (!propertyType.empty()) m["propertyType"] = propertyType;
    return m;
}

json defaultOf(const FieldType& type) {
    json v;
    type.writeDefault(v);
    return v;
}

// Names are unique across classes and enumerations. addClass throws on a repeated name, while
// need() may be called again for a type it has already added.
class ProjectTypes {
public:
    void addClass(const std::string& name, json members) { add(name, {{"type", "class"}, {"members", std::move(members)}}); }

    // The value classes and enumerations a field type needs.
    void need(const FieldType& t) {
        // Several fields may share one enumeration or array type; without the lookup, the second
        // use would throw in add().
        if (t.kind == FieldKind::Enum && !types_.count(t.name)) {
            add(t.name, {{"type", "enum"}, {"storageType", "string"}, {"values", t.enumValues}, {"valuesAsFlags", false}});
        } else if (t.kind == FieldKind::Array && !types_.count(t.name)) {
            // The element may itself be an enumeration or an array, so its own type has to be
            // added too.
            need(*t.element);
            // An array becomes a class with a "count" and one member per slot, named by index. A
            // capacity of 3 would give count, 0, 1 and 2. SceneFields reads arrays in this same
            // form.
            json members = json::array({member("count", fieldTypeOf<int>(), 0)});
            for (std::size_t i = 0; i < kListCapacity; ++i)
                members.push_back(member(std::to_string(i), *t.element, defaultOf(*t.element)));
            addClass(t.name, std::move(members));
        }
    }

    json list() const {
        json out = json::array();
        // Ids follow the sorted names. With Binding, Object, Vec2 and Vec3 they are 1 to 4; a new
        // class Door takes 2 and moves Object to 3, so one added type can change the ids of
        // others.
        int id = 1;
        for (const auto& [name, type] : types_) {
            json t = type;
            t["id"] = id++;
            t["name"] = name;
            out.push_back(std::move(t));
        }
        return out;
    }

private:
    void add(const std::string& name, json type) {
        if (!types_.emplace(name, std::move(type)).second)
            throw std::runtime_error("two property types are named \"" + name + "\"");
    }
    std::map<std::string, json> types_;  // sorted: the file stays stable
};

json valueClassMembers(const std::vector<std::pair<const char*, const FieldType*>>& members) {
    json out = json::array();
    for (const auto& [name, type] : members) out.push_back(member(name, *type, defaultOf(*type)));
    return out;
}
}  // namespace

json tiledProject(const ClassRegistry& registry) {
    // The built-in value classes go in first, so a component class named Vec2, for example, throws
    // when it is added.
    ProjectTypes types;
    const FieldType& f = fieldTypeOf<float>();
    const FieldType& s = fieldTypeOf<std::string>();
    types.addClass("Vec2", valueClassMembers({{"x", &f}, {"y", &f}}));
    types.addClass("Vec3", valueClassMembers({{"x", &f}, {"y", &f}, {"z", &f}}));
    types.addClass("Binding", valueClassMembers({{"target", &fieldTypeOf<ObjectRef>()}, {"method", &s}, {"arg", &s}}));

    json objectMembers = json::array();
    ObjectSettings defaults;
    for (const auto& m : objectClassMembers()) {
        json v;
        // Written from a default ObjectSettings, so changing an initialiser there changes the
        // generated project.
        m.type->write(m.address(defaults), v);
        objectMembers.push_back(member(m.name, *m.type, std::move(v)));
    }
    types.addClass(kObjectClassName, std::move(objectMembers));

    for (const ClassInfo* cls : registry.all()) {
        json members = json::array();
        const auto fresh = cls->create();  // the defaults of a new component
        for (const FieldInfo& field : cls->fields) {
            // Adds the types behind the field, so that the propertyType named in its member also
            // has an entry in the list.
            types.need(*field.type);
            json v;
            field.type->write(field.address(*fresh), v);
            members.push_back(member(field.name, *field.type, std::move(v)));
        }
        types.addClass(cls->name, std::move(members));
    }
    return {{"automappingRulesFile", ""}, {"commands", json::array()}, {"extensionsPath", "extensions"},
            {"folders", json::array({"."})}, {"objectTypesFile", ""}, {"propertyTypes", types.list()}};
}

// checkContent compares this text exactly with the file, so a change of indent or line end makes
// existing project files count as out of date.
std::string tiledProjectText(const ClassRegistry& registry) { return tiledProject(registry).dump(4) + "\n"; }

}  // namespace ef
