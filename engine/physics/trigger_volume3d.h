#pragma once
// A minimal 3D trigger: an axis-aligned box around the object. Volumes that
// start to overlap each other report onTriggerEnter3D to the components of both
// objects; 2D colliders never raise these reports. Scene fields: `size` (0: the
// object's design shape, 1 deep; else 1 x 1 x 1) and `center` (local offset),
// both scaled by the object's lossy scale.
#include <cstdint>

#include "engine/core/component.h"

namespace ef {

class PhysicsWorld;
namespace detail {
class VolumeReports;
}

class TriggerVolume3D : public Component {
public:
    static constexpr const char* kClassName = "TriggerVolume3D";
    static void describe(ClassBuilder<TriggerVolume3D>& c);

    Vec3 size() const;  // the size in use, before scaling
    void setSize(Vec3 size) { size_ = size; }
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }

    // The world box: its centre and half extents.
    void worldBox(Vec3& center, Vec3& halfExtents) const;

    void onEnabled() final;
    void onDisabled() final;

private:
    friend class PhysicsWorld;
    friend class detail::VolumeReports;
    Vec3 size_;
    Vec3 center_;
    PhysicsWorld* world_ = nullptr;
    std::uint64_t serial_ = 0;
};

}  // namespace ef
