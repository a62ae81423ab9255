/*
 * Keeps an object's place in the hierarchy, its active state and its components in step, and runs
 * component hooks when that state changes. An object is active when its own flag and its parent's
 * hierarchy state are both true; refreshActive() works this out and passes it down to the
 * children. Until the runtime sets created_, changes are only stored and no hook runs. Components
 * are owned here, while the runtime holds raw pointers for its frame lists.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace ef {

Object::Object(Runtime& runtime, ObjectId id, std::string name)
    : runtime_(&runtime), id_(id), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!created_) return;
    const Transform* p = transform_.parent();
    refreshActive(p ? p->object().activeInHierarchy() : true);
}

void Object::hierarchyChanged() {
    const Transform* p = transform_.parent();
    auto& roots = runtime_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (p && it != roots.end()) roots.erase(it);
    // An object marked for destruction is not put back among the roots when it loses its parent.
    if (!p && it == roots.end() && !destroyPending_) roots.push_back(this);
    if (created_) refreshActive(p ? p->object().activeInHierarchy() : true);
}

void Object::runActivationHooks(Component& c) {
    if (!c.createdHookRan_) {
        // Both flags are set before their hook, so a hook that leads back here is not called
        // twice. enabled_ and activeInHierarchy_ are read after onCreated(), which may have
        // changed them.
        c.createdHookRan_ = true;
        c.onCreated();
    }
    if (c.enabled_ && !c.enabledHookRan_ && activeInHierarchy_) {
        c.enabledHookRan_ = true;
        c.onEnabled();
    }
}

void Object::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // No change here means none below either, so the subtree is not walked.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) runtime_->startsMayBeDue_ = true;
    // Hooks may add components; iterate by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            runActivationHooks(c);
        } else if (c.enabledHookRan_) {
            c.enabledHookRan_ = false;
            c.onDisabled();
        }
    }
    if (!now) runtime_->stopSequencesOf(*this);
    for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.child(i)->object().refreshActive(now);
}

void Object::keepAcrossLoads() {
    Object* root = this;
    while (root->transform_.parent()) root = &root->transform_.parent()->object();
    root->kept_ = true;
}

Component& Object::addComponent(const ClassInfo& cls) {
    Component& c = attach(cls.create(), cls);
    if (created_ && activeInHierarchy_) runActivationHooks(c);
    return c;
}

Component& Object::attach(std::unique_ptr<Component> c, const ClassInfo& cls) {
    // Set before registerComponent(), which reads the component's class info.
    c->object_ = this;
    c->class_ = &cls;
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->registerComponent(ref);
    return ref;
}

Component* Object::getComponent(std::string_view className) const {
    for (auto& c : components_)
        if (c->classInfo().name == className) return c.get();
    return nullptr;
}

int Object::rootIndex() const {
    auto& roots = runtime_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void Object::setRootIndex(int index) {
    auto& roots = runtime_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (it == roots.end()) return;
    roots.erase(it);
    // Clamped after the erase: with three roots, index 9 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

}  // namespace ef
