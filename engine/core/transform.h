#pragma once
// Position, rotation and scale of an object in its parent's space, with the
// parent and the ordered children. World values are computed through the chain.
#include <string_view>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/math.h"

namespace ef {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (check(isFinite(p), "Transform::setLocalPosition: position is not finite")) localPosition_ = p;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        if (check(isFinite(q), "Transform::setLocalRotation: rotation is not finite")) localRotation_ = q;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (check(isFinite(s), "Transform::setLocalScale: scale is not finite")) localScale_ = s;
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // keepWorldPose: the world position, rotation and scale stay; otherwise the
    // local values stay and the world pose follows the new parent.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    bool isChildOf(const Transform& ancestor) const;

    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names "A/B"; only direct descendants.
    Transform* find(std::string_view path) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }

private:
    friend class Object;
    friend class Runtime;
    void detachForDestroy();

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace ef
