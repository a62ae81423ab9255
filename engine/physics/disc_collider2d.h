#pragma once
// A circle collider. Scene field `radius` (0: half the larger side of the
// object's design shape, else 0.5). Scaled by the larger absolute scale.
#include "engine/physics/collider2d.h"

namespace ef {

class DiscCollider2D : public Collider2D {
public:
    static constexpr const char* kClassName = "DiscCollider2D";
    static void describe(ClassBuilder<DiscCollider2D>& c);

    float radius() const;  // the radius in use, before scaling
    void setRadius(float radius) {
        if (!check(isFinite(radius) && radius >= 0, "DiscCollider2D::setRadius: radius is negative or not finite")) return;
        radius_ = radius;
        shapeChanged();
    }

    void buildShapes(const ShapeFrame& frame, ShapeSet& out) const override;
    void shapeParams(std::vector<float>& out) const override;

private:
    float radius_ = 0;
};

}  // namespace ef
