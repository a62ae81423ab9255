#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace ef {

class Component;
class Runtime;
class ClassInfo;

// The shape an object was drawn with in the scene editor, for components that
// take their default size from it (colliders, sprites).
struct DesignShape {
    enum class Kind { None, Point, Rectangle, Ellipse, Polygon } kind = Kind::None;
    Vec2 size{};                // world units
    std::vector<Vec2> points;   // polygon, relative to the object's position
};

class Object {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kUiLayer = 5;

    Object(Runtime& runtime, ObjectId id, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    Runtime& runtime() const { return *runtime_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const DesignShape& designShape() const { return designShape_; }
    void setDesignShape(DesignShape s) { designShape_ = std::move(s); }

    // Pending destruction: no more frame, contact or trigger reports, not found by tag.
    bool destroyPending() const { return destroyPending_; }
    // Receives frame hooks and reports: active in the hierarchy and not being destroyed.
    bool live() const { return activeInHierarchy_ && !destroyPending_; }

    void keepAcrossLoads();
    bool keptAcrossLoads() const { return kept_; }

    template <class T>
    T* addComponent();
    Component& addComponent(const ClassInfo& cls);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view className) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Root ordering (for objects without a parent).
    int rootIndex() const;
    void setRootIndex(int index);

private:
    friend class Transform;
    friend class Runtime;
    void hierarchyChanged();
    void refreshActive(bool parentActive);
    void runActivationHooks(Component& c);
    Component& attach(std::unique_ptr<Component> c, const ClassInfo& cls);

    Runtime* runtime_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the runtime activates the object
    bool destroyPending_ = false;
    bool kept_ = false;
    bool created_ = false;  // set up: hooks may run
    double destroyAt_ = -1;
    std::string originSource_;  // file and id the object was created from (kept-object deduplication)
    int originId_ = 0;
    Transform transform_;
    DesignShape designShape_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ef

