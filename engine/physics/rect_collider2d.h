#pragma once
// A box collider. Scene field `size` (0: the object's design shape, else 1 x 1).
#include "engine/physics/collider2d.h"

namespace ef {

class RectCollider2D : public Collider2D {
public:
    static constexpr const char* kClassName = "RectCollider2D";
    static void describe(ClassBuilder<RectCollider2D>& c);

    Vec2 size() const;  // the size in use, before scaling
    void setSize(Vec2 size) {
        if (!check(isFinite(size) && size.x >= 0 && size.y >= 0, "RectCollider2D::setSize: size is negative or not finite"))
            return;
        size_ = size;
        shapeChanged();
    }

    void buildShapes(const ShapeFrame& frame, ShapeSet& out) const override;
    void shapeParams(std::vector<float>& out) const override;

private:
    Vec2 size_;
};

}  // namespace ef
