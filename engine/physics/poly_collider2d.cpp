#include "engine/physics/poly_collider2d.h"

#include "engine/physics/shape_set.h"

namespace ef {

void PolyCollider2D::describe(ClassBuilder<PolyCollider2D>& c) {
    describeCommon(c);
    c.field("points", &PolyCollider2D::points_);
}

const std::vector<Vec2>* PolyCollider2D::ownOrDesignPoints() const {
    if (!points_.empty()) return &points_;
    const DesignShape& shape = object().designShape();
    if (shape.kind == DesignShape::Kind::Polygon && !shape.points.empty()) return &shape.points;
    return nullptr;
}

std::vector<Vec2> PolyCollider2D::points() const {
    if (const auto* own = ownOrDesignPoints()) return *own;
    Vec2 s = object().designShape().size;
    if (s.x == 0 && s.y == 0) s = {1, 1};
    Vec2 h = s * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

void PolyCollider2D::buildShapes(const ShapeFrame& frame, ShapeSet& out) const {
    if (const auto* own = ownOrDesignPoints()) out.addPolygon(frame, offset(), *own);
    else out.addPolygon(frame, offset(), points());
}

void PolyCollider2D::shapeParams(std::vector<float>& out) const {
    out.insert(out.end(), {offset().x, offset().y});
    if (const auto* own = ownOrDesignPoints()) {
        for (Vec2 p : *own) out.insert(out.end(), {p.x, p.y});
    } else {
        Vec2 s = object().designShape().size;
        out.insert(out.end(), {s.x, s.y});
    }
}

}  // namespace ef
