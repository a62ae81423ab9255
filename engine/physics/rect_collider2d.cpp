/*
 * Settles a box collider's size and passes it on unscaled; the shape set applies the frame's
 * scale.
 */
#include "engine/physics/rect_collider2d.h"

#include "engine/physics/shape_set.h"

namespace ef {

void RectCollider2D::describe(ClassBuilder<RectCollider2D>& c) {
    describeCommon(c);
    c.field("size", &RectCollider2D::size_);
}

Vec2 RectCollider2D::size() const {
    // One non-zero axis is enough for the field to win: {3, 0} is used as it stands and adds no
    // box.
    if (size_.x != 0 || size_.y != 0) return size_;
    const DesignShape& shape = object().designShape();
    if (shape.size.x != 0 || shape.size.y != 0) return shape.size;
    return {1, 1};
}

void RectCollider2D::buildShapes(const ShapeFrame& frame, ShapeSet& out) const { out.addBox(frame, offset(), size()); }

void RectCollider2D::shapeParams(std::vector<float>& out) const {
    Vec2 s = size();
    out.insert(out.end(), {offset().x, offset().y, s.x, s.y});
}

}  // namespace ef
