/*
 * Converts points, rotations and scales between a node's own space and the world, and edits the
 * parent and child links. Only local values are stored; world values are worked out by recursion
 * up the parents on each call, so moving a parent moves its subtree without any update. A node's
 * parent pointer and the parent's child list have to change together. The order of nodes without a
 * parent is left to the owning object.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace ef {

// Scales, rotates, then translates at each level. Unrotated, with scale 2 and position x = 3,
// local x = 1 becomes 5.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localRotation_.rotate(Vec3::scale(local, localScale_)) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes the steps of transformPoint in reverse, starting from the topmost ancestor.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
    // An axis with zero scale has no inverse; its coordinate becomes 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) {
    if (!check(isFinite(world), "Transform::setPosition: position is not finite")) return;
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(Quat world) {
    if (!check(isFinite(world), "Transform::setRotation: rotation is not finite")) return;
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

// Multiplies scales axis by axis and ignores rotations between levels.
Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

// A node counts as its own child here, which also makes setParent refuse the node itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, since it depends on the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3; under a zero scale the world
        // value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    owner_->hierarchyChanged();
}

// Siblings may share a name: for "a/b", if the first "a" has no "b", the next "a" is tried.
Transform* Transform::find(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* c : children_) {
        if (c->owner_->name() != head) continue;
        if (rest.empty()) return c;
        if (Transform* found = c->find(rest)) return found;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_->rootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        owner_->setRootIndex(index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

// Unlike setParent, this keeps the local values as they are and does not notify the owner.
void Transform::detachForDestroy() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    }
}

}  // namespace ef
