#include "engine/physics/line_collider2d.h"

#include "engine/physics/shape_set.h"

namespace ef {

void LineCollider2D::describe(ClassBuilder<LineCollider2D>& c) {
    describeCommon(c);
    c.field("points", &LineCollider2D::points_);
}

const std::vector<Vec2>* LineCollider2D::ownOrDesignPoints() const {
    if (!points_.empty()) return &points_;
    const DesignShape& shape = object().designShape();
    if (shape.kind == DesignShape::Kind::Polygon && shape.points.size() >= 2) return &shape.points;
    return nullptr;
}

std::vector<Vec2> LineCollider2D::points() const {
    if (const auto* own = ownOrDesignPoints()) return *own;
    float width = object().designShape().size.x;
    float half = width > 0 ? width * 0.5f : 0.5f;
    return {{-half, 0}, {half, 0}};
}

void LineCollider2D::buildShapes(const ShapeFrame& frame, ShapeSet& out) const {
    if (const auto* own = ownOrDesignPoints()) out.addPolyline(frame, offset(), *own);
    else out.addPolyline(frame, offset(), points());
}

void LineCollider2D::shapeParams(std::vector<float>& out) const {
    out.insert(out.end(), {offset().x, offset().y});
    if (const auto* own = ownOrDesignPoints()) {
        for (Vec2 p : *own) out.insert(out.end(), {p.x, p.y});
    } else {
        out.push_back(object().designShape().size.x);
    }
}

}  // namespace ef
