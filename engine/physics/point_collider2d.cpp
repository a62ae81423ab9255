/*
 * Chooses the outline a collider is built from: its own points, else the object's design polygon,
 * else a fallback from the derived class. Shapes and shape parameters go through the same choice,
 * so both describe the same outline.
 */
#include "engine/physics/point_collider2d.h"

namespace ef {

// The result points into this collider or its object, so use it before either changes; null means
// the fallback applies.
const std::vector<Vec2>* PointCollider2D::ownOrDesignPoints() const {
    if (!points_.empty()) return &points_;
    const DesignShape& shape = object().designShape();
    if (shape.kind == DesignShape::Kind::Polygon && shape.points.size() >= minDesignPoints_) return &shape.points;
    return nullptr;
}

std::vector<Vec2> PointCollider2D::points() const {
    if (const auto* own = ownOrDesignPoints()) return *own;
    return fallbackPoints();
}

void PointCollider2D::buildShapes(const ShapeFrame& frame, ShapeSet& out) const {
    if (const auto* own = ownOrDesignPoints()) addShapes(frame, *own, out);
    else addShapes(frame, fallbackPoints(), out);
}

void PointCollider2D::shapeParams(std::vector<float>& out) const {
    out.insert(out.end(), {offset().x, offset().y});
    if (const auto* own = ownOrDesignPoints()) {
        for (Vec2 p : *own) out.insert(out.end(), {p.x, p.y});
    } else {
        Vec2 s = object().designShape().size;  // what the fallback is made from
        out.insert(out.end(), {s.x, s.y});
    }
}

}  // namespace ef
