#pragma once
// Checks a field value as a scene file writes it against the field's type and
// rewrites it in the form the runtime reads: object ids of the loaded tree,
// content-relative paths.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"

namespace ef {

// What checking a value needs from the file it stands in. Each function throws
// FieldError with the problem.
class ValueScope {
public:
    virtual ~ValueScope() = default;
    // The id in the loaded tree of the file's object `fileId` (> 0), which the
    // value at `field` holds.
    virtual int objectId(int fileId, const std::string& field) = 0;
    // Checked once every object of the tree is known.
    virtual void requireComponent(int treeId, const FieldType& ref, const std::string& field) = 0;
    virtual void requireMethod(int treeId, const std::string& method, const std::string& arg,
                               const std::string& field) = 0;
    // A path as the file writes it, checked and made content-relative.
    virtual std::string templatePath(const std::string& written) = 0;
    virtual std::string assetPath(const std::string& written, const std::string& kind) = 0;
};

// Reads a value that holds no references or paths (numbers, strings, colours,
// vectors, enumerations) into `dst`; throws FieldError.
void readPlainValue(const FieldType& type, const nlohmann::json& value, void* dst);

// Throws FieldError "<field>: <problem>"; `field` is the member path so far
// ("FireController.speed", "UiButton.onClick.2.target").
nlohmann::json normalizeValue(const FieldType& type, const nlohmann::json& value, ValueScope& scope,
                              const std::string& field);

// The members of a class value (a component, the Object class): each known
// field normalized, an unknown one an error.
template <class Find>
nlohmann::json normalizeMembers(const nlohmann::json& value, ValueScope& scope, const std::string& className,
                                Find&& find) {
    if (!value.is_object()) throw FieldError(className + ": expected a class value (an object of members)");
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, member] : value.items()) {
        const FieldType* type = find(name);
        if (!type) throw FieldError(className + "." + name + ": " + className + " has no field \"" + name + "\"");
        out[name] = normalizeValue(*type, member, scope, className + "." + name);
    }
    return out;
}

}  // namespace ef
