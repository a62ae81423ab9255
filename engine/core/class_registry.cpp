/*
 * Stores component class descriptions and finds them by name or by type. The list owns the
 * descriptions and both maps only point at them; since each sits in its own allocation, those
 * pointers stay valid while the list grows.
 */
#include "engine/core/class_registry.h"

namespace ef {

const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    out.reserve(classes_.size());
    for (const auto& c : classes_) out.push_back(c.get());
    return out;
}

const ClassInfo& ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    // Taken before the move below, which leaves info empty.
    const ClassInfo* raw = info.get();
    // If two classes share a name, the later one wins the lookup by name, while all() still lists
    // both.
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    classes_.push_back(std::move(info));
    return *raw;
}

}  // namespace ef
