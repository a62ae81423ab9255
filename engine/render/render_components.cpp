/*
 * Passes the drawing component types to the global class registry; a new component type needs its
 * own ensure call here.
 */
#include "engine/render/render_components.h"

#include "engine/core/class_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/look_renderer.h"

namespace ef {

void registerRenderComponents() {
    ClassRegistry& registry = ClassRegistry::global();
    registry.ensure<Camera>();
    registry.ensure<LookRenderer>();
    registry.ensure<LineRenderer>();
}

}  // namespace ef
