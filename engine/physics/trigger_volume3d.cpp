/*
 * Works out the world box of a volume from its scene fields, and registers the volume with the
 * runtime's PhysicsWorld, if there is one, when it is enabled.
 */
#include "engine/physics/trigger_volume3d.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace ef {

void TriggerVolume3D::describe(ClassBuilder<TriggerVolume3D>& c) {
    c.field("size", &TriggerVolume3D::size_).field("center", &TriggerVolume3D::center_);
}

Vec3 TriggerVolume3D::size() const {
    // One non-zero component is enough to use the field as it is: {2, 0, 0} gets no fallback.
    if (size_.x != 0 || size_.y != 0 || size_.z != 0) return size_;
    Vec2 design = object().designShape().size;
    if (design.x != 0 || design.y != 0) return {design.x, design.y, 1};
    return {1, 1, 1};
}

void TriggerVolume3D::worldBox(Vec3& center, Vec3& halfExtents) const {
    center = transform().transformPoint(center_);
    Vec3 s = Vec3::scale(size(), transform().lossyScale());
    // A mirrored object has a negative scale: size 2 at scale -3 gives -6, and a half extent of 3.
    halfExtents = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
}

void TriggerVolume3D::onEnabled() {
    if (PhysicsWorld* w = runtime().system<PhysicsWorld>()) w->addVolume(*this);
}

void TriggerVolume3D::onDisabled() {
    if (world_) world_->removeVolume(*this);
    world_ = nullptr;
}

}  // namespace ef
