/*
 * Builds a circle from a stored or derived radius, and lists the same values as parameters so that
 * the physics world notices a change.
 */
#include "engine/physics/disc_collider2d.h"

#include <algorithm>

#include "engine/physics/shape_set.h"

namespace ef {

void DiscCollider2D::describe(ClassBuilder<DiscCollider2D>& c) {
    describeCommon(c);
    c.field("radius", &DiscCollider2D::radius_);
}

float DiscCollider2D::radius() const {
    if (radius_ != 0) return radius_;
    const DesignShape& shape = object().designShape();
    float side = std::max(shape.size.x, shape.size.y);
    // A design shape of 3 by 2 gives 1.5.
    return side > 0 ? side * 0.5f : 0.5f;
}

void DiscCollider2D::buildShapes(const ShapeFrame& frame, ShapeSet& out) const {
    out.addCircle(frame, offset(), radius());
}

void DiscCollider2D::shapeParams(std::vector<float>& out) const {
    out.insert(out.end(), {offset().x, offset().y, radius()});
}

}  // namespace ef
