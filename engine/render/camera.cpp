/*
 * Picks the camera to draw with and converts points between screen and world. The x and y
 * conversions go through the View built from the current position and size, while z is handled
 * here.
 */
#include "engine/render/camera.h"

#include "engine/core/runtime.h"

namespace ef {

void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
}

Camera* Camera::main() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    if (Object* tagged = rt->findWithTag("MainCamera"))
        if (auto* cam = tagged->getComponent<Camera>(); cam && cam->enabled()) return cam;
    // Also reached when the tagged object has no camera or a disabled one.
    return rt->findComponent<Camera>();
}

View Camera::view() const {
    View v;
    v.center = transform().position().xy();
    // Zero or negative sizes fall back to 5.
    v.halfHeight = orthographicSize > 0 ? orthographicSize : 5;
    v.background = background;
    return v;
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec2 w = view().screenToWorld(screen.xy());
    // With the camera at z -10, depth 10 gives world z 0; worldToScreen() turns that back into 10.
    return {w.x, w.y, transform().position().z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec2 s = view().worldToScreen(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

}  // namespace ef
