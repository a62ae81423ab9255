#pragma once
// Registers the physics components with the class registry (scene loading,
// editor project): Body2D, RectCollider2D, DiscCollider2D, PolyCollider2D,
// LineCollider2D, Hinge2D, TriggerVolume3D.

namespace ef {

void registerPhysicsComponents();

}  // namespace ef
