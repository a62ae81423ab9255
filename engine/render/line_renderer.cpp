/*
 * Flattens the stored 3D points to the plane and submits them as one polyline or two; the glow
 * goes in first under the same sort key, so the main line is drawn over it.
 */
#include "engine/render/line_renderer.h"

namespace ef {

void LineRenderer::describe(ClassBuilder<LineRenderer>& c) {
    c.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("glowWidth", &LineRenderer::glowWidth)
        .field("glowColor", &LineRenderer::glowColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop);
    describeSorting(c);
}

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? points[static_cast<std::size_t>(index)] : Vec3{};
}

void LineRenderer::submit(DrawList& list, LookLibrary&) {
    // A line needs two points; leaving here keeps the list's transform untouched.
    if (points.size() < 2) return;
    plane_.clear();
    for (const Vec3& p : points) plane_.push_back(p.xy());
    list.setTransform(useWorldSpace ? Affine2{} : planeTransform(transform()));
    if (glowWidth > 0) list.polyline(plane_, glowWidth, glowColor, loop);
    list.polyline(plane_, width, color, loop);
    // The transform is list state that later submissions would inherit, so it goes back to
    // identity.
    list.setTransform({});
}

}  // namespace ef
