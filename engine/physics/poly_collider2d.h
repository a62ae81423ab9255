#pragma once
// A polygon collider: any simple polygon, split into convex pieces as needed.
// Scene field `points` (local, around the object's origin; empty: the object's
// design polygon, else its design rectangle, else a unit square).
#include "engine/physics/point_collider2d.h"

namespace ef {

class PolyCollider2D : public PointCollider2D {
public:
    static constexpr const char* kClassName = "PolyCollider2D";
    static void describe(ClassBuilder<PolyCollider2D>& c) { describePoints(c); }

    PolyCollider2D() : PointCollider2D(1) {}

protected:
    std::vector<Vec2> fallbackPoints() const override;
    void addShapes(const ShapeFrame& frame, const std::vector<Vec2>& points, ShapeSet& out) const override;
};

}  // namespace ef
