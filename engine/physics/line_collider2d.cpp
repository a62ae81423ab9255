/*
 * Gives a line collider its default segment and passes its points on as a polyline.
 */
#include "engine/physics/line_collider2d.h"

#include "engine/physics/shape_set.h"

namespace ef {

std::vector<Vec2> LineCollider2D::fallbackPoints() const {
    float width = object().designShape().size.x;
    float half = width > 0 ? width * 0.5f : 0.5f;
    // A width of 4 runs from -2 to 2.
    return {{-half, 0}, {half, 0}};
}

void LineCollider2D::addShapes(const ShapeFrame& frame, const std::vector<Vec2>& points, ShapeSet& out) const {
    out.addPolyline(frame, offset(), points);
}

}  // namespace ef
