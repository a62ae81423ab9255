/*
 * Hands a polygon's points to the shape set.
 */
#include "engine/physics/poly_collider2d.h"

#include "engine/physics/shape_set.h"

namespace ef {

std::vector<Vec2> PolyCollider2D::fallbackPoints() const {
    Vec2 s = object().designShape().size;
    // Only a size of zero on both axes becomes the unit square; {2, 0} stays flat and adds no
    // shape.
    if (s.x == 0 && s.y == 0) s = {1, 1};
    Vec2 h = s * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

void PolyCollider2D::addShapes(const ShapeFrame& frame, const std::vector<Vec2>& points, ShapeSet& out) const {
    out.addPolygon(frame, offset(), points);
}

}  // namespace ef
