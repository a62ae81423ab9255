#pragma once
// An open polyline of two-sided segments (ground lines, slopes). Scene field
// `points` (local; empty: the object's design polygon read as a line, else a
// horizontal segment as wide as its design shape, else 1 unit wide).
#include "engine/physics/point_collider2d.h"

namespace ef {

class LineCollider2D : public PointCollider2D {
public:
    static constexpr const char* kClassName = "LineCollider2D";
    static void describe(ClassBuilder<LineCollider2D>& c) { describePoints(c); }

    LineCollider2D() : PointCollider2D(2) {}

protected:
    std::vector<Vec2> fallbackPoints() const override;
    void addShapes(const ShapeFrame& frame, const std::vector<Vec2>& points, ShapeSet& out) const override;
};

}  // namespace ef
