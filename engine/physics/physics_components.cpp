/*
 * Makes the physics component classes known to the global class registry through one call.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/body2d.h"
#include "engine/physics/disc_collider2d.h"
#include "engine/physics/hinge2d.h"
#include "engine/physics/line_collider2d.h"
#include "engine/physics/poly_collider2d.h"
#include "engine/physics/rect_collider2d.h"
#include "engine/physics/trigger_volume3d.h"

namespace ef {

// The list is kept by hand, so a new physics component class needs its own line here.
void registerPhysicsComponents() {
    ClassRegistry& r = ClassRegistry::global();
    r.ensure<Body2D>();
    r.ensure<RectCollider2D>();
    r.ensure<DiscCollider2D>();
    r.ensure<PolyCollider2D>();
    r.ensure<LineCollider2D>();
    r.ensure<Hinge2D>();
    r.ensure<TriggerVolume3D>();
}

}  // namespace ef
