/*
 * Typed component lookups that walk the transform tree. The downward searches test an object
 * before its children, depth first, and unless includeInactive is set an inactive object ends the
 * search of its whole branch. The upward search starts at the object itself and ignores active
 * state. addComponent() gets the class info from the registry, then uses the untyped overload.
 */
#pragma once
// Template members of Object that need Component and the class registry.
#include "engine/core/class_registry.h"

namespace ef {

template <class T>
T* Object::addComponent() {
    const ClassInfo& cls = ClassRegistry::global().ensure<T>();
    return static_cast<T*>(&addComponent(cls));
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->object().getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* found = t->object().getComponent<T>()) return found;
    return nullptr;
}

}  // namespace ef
