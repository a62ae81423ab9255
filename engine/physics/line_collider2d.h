#pragma once
// An open polyline of two-sided segments (ground lines, slopes). Scene field
// `points` (local; empty: the object's design polygon read as a line, else a
// horizontal segment as wide as its design shape, else 1 unit wide).
#include "engine/physics/collider2d.h"

namespace ef {

class LineCollider2D : public Collider2D {
public:
    static constexpr const char* kClassName = "LineCollider2D";
    static void describe(ClassBuilder<LineCollider2D>& c);

    std::vector<Vec2> points() const;  // the polyline in use
    void setPoints(std::vector<Vec2> points) {
        points_ = std::move(points);
        shapeChanged();
    }

    void buildShapes(const ShapeFrame& frame, ShapeSet& out) const override;
    void shapeParams(std::vector<float>& out) const override;

private:
    const std::vector<Vec2>* ownOrDesignPoints() const;
    std::vector<Vec2> points_;
};

}  // namespace ef
