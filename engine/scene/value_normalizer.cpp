/*
 * Converts a field value to its runtime form by recursion over its type: normalizeValue dispatches
 * on the kind, and lists and bindings walk their members, extending the dotted path as they
 * descend. Plain kinds are only test-read and returned unchanged, while object ids and paths go
 * through the ValueScope, which supplies the replacement. A failure starts as a bare FieldError
 * and gains its path once, at the innermost level that knows it; LocatedError marks those already
 * done.
 */
#include "engine/scene/value_normalizer.h"

#include "engine/core/object.h"
#include "engine/scene/object_tree.h"

namespace ef {
namespace {
using nlohmann::json;

// An error whose message already starts with the path of its value.
struct LocatedError : FieldError {
    using FieldError::FieldError;
};

// Plain values are checked by reading them, exactly as the runtime will.
class NoReferences final : public FieldReadContext {
public:
    // normalizeKind sends kinds that hold ids or paths down other branches, so these stubs only
    // satisfy the interface.
    void deferObjectRef(int, std::function<void(Object*)>) override {}
    std::shared_ptr<const ObjectTree> loadTemplate(std::string_view) override { return nullptr; }
    std::string resolveAssetPath(std::string_view path) override { return std::string(path); }
};

template <class T>
void checkByReading(const FieldType& type, const json& value) {
    // T must be the type the field's reader writes, since the reader gets an untyped pointer. The
    // result is dropped; only a throw matters.
    T scratch{};
    readPlainValue(type, value, &scratch);
}

const std::string& text(const json& value) {
    if (!value.is_string()) throw FieldError(std::string("expected a string, got ") + value.type_name());
    return value.get_ref<const std::string&>();
}

int objectRef(const json& value, ValueScope& scope, const std::string& field) {
    checkByReading<int>(fieldTypeOf<int>(), value);
    const int id = value.get<int>();
    if (id < 0) throw FieldError("object id " + std::to_string(id) + " is negative");
    // Zero means no object and skips the scope, whose objectId expects ids above 0.
    return id == 0 ? 0 : scope.objectId(id, field);
}

json binding(const json& value, ValueScope& scope, const std::string& field) {
    if (!value.is_object()) throw FieldError(std::string("expected a Binding, got ") + value.type_name());
    // Defaults stand in for members the file leaves out, so an empty object passes the pairing
    // check below with target 0 and no method.
    json out = {{"target", 0}, {"method", ""}, {"arg", ""}};
    for (const auto& [key, member] : value.items()) {
        try {
            if (key == "target") out[key] = objectRef(member, scope, field + "." + key);
            else if (key == "method" || key == "arg") out[key] = text(member);
            else throw FieldError("Binding has no member \"" + key + "\"");
        } catch (const FieldError& e) {
            // Located here because normalizeValue knows only the binding's own path: a bad target
            // in element 2 must read "UiButton.onClick.2.target: ...".
            throw LocatedError(field + "." + key + ": " + e.what());
        }
    }
    const int target = out["target"].get<int>();
    const std::string& method = out["method"].get_ref<const std::string&>();
    // Target and method come together or not at all; an arg alone is accepted. This waits for the
    // whole loop, since both members must have been seen.
    if ((target == 0) != method.empty())
        throw FieldError(target == 0 ? "method \"" + method + "\" without a target" : "target without a method");
    if (target != 0) scope.requireMethod(target, method, out["arg"].get<std::string>(), field);
    return out;
}

json list(const FieldType& type, const json& value, ValueScope& scope, const std::string& field) {
    if (!value.is_object()) throw FieldError("expected a " + type.name + ", got " + value.type_name());
    json out = json::object();
    for (const auto& [key, member] : value.items()) {
        std::size_t index = 0;
        if (key == "count") {
            checkByReading<int>(fieldTypeOf<int>(), member);
            const int n = member.get<int>();
            // A count may equal kListCapacity, although the highest index is one less. It is not
            // compared with the elements present.
            if (n < 0 || static_cast<std::size_t>(n) > kListCapacity)
                throw LocatedError(field + ".count: " + std::to_string(n) + " is outside 0.." +
                                   std::to_string(kListCapacity));
            out[key] = n;
        } else if (parseListIndex(key, index)) {
            out[key] = normalizeValue(*type.element, member, scope, field + "." + key);
        } else {
            throw FieldError(type.name + " has no member \"" + key + "\" (elements are 0.." +
                             std::to_string(kListCapacity - 1) + ")");
        }
    }
    return out;
}

json normalizeKind(const FieldType& type, const json& value, ValueScope& scope, const std::string& field) {
    switch (type.kind) {
        case FieldKind::Bool: checkByReading<bool>(type, value); return value;
        case FieldKind::Int: checkByReading<int>(type, value); return value;
        case FieldKind::Float: checkByReading<float>(type, value); return value;
        case FieldKind::String: checkByReading<std::string>(type, value); return value;
        case FieldKind::Vec2: checkByReading<Vec2>(type, value); return value;
        case FieldKind::Vec3: checkByReading<Vec3>(type, value); return value;
        case FieldKind::Color: checkByReading<Color>(type, value); return value;
        case FieldKind::Enum: checkByReading<int>(type, value); return value;
        case FieldKind::ObjectRef: return objectRef(value, scope, field);
        case FieldKind::ComponentRef: {
            const int id = objectRef(value, scope, field);
            if (id != 0) scope.requireComponent(id, type, field);
            return id;
        }
        case FieldKind::Template: {
            const std::string& path = text(value);
            // An empty path is kept as it is, without asking the scope.
            return path.empty() ? path : scope.templatePath(path);
        }
        case FieldKind::Asset: {
            const std::string& path = text(value);
            return path.empty() ? path : scope.assetPath(path, type.detail);
        }
        case FieldKind::Binding: return binding(value, scope, field);
        case FieldKind::Array: return list(type, value, scope, field);
    }
    throw FieldError("unknown field kind");
}
}  // namespace

void readPlainValue(const FieldType& type, const json& value, void* dst) {
    NoReferences none;
    type.read(value, dst, none);
}

json normalizeValue(const FieldType& type, const json& value, ValueScope& scope, const std::string& field) {
    try {
        // The LocatedError handler has to come first: the FieldError one would also catch this
        // derived type and put the list's path in front of the element's.
        return normalizeKind(type, value, scope, field);
    } catch (const LocatedError&) {
        throw;
    } catch (const FieldError& e) {
        throw LocatedError(field + ": " + e.what());
    }
}

}  // namespace ef
