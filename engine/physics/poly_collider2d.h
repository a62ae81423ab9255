#pragma once
// A polygon collider: any simple polygon, split into convex pieces as needed.
// Scene field `points` (local, around the object's origin; empty: the object's
// design polygon, else its design rectangle, else a unit square).
#include "engine/physics/collider2d.h"

namespace ef {

class PolyCollider2D : public Collider2D {
public:
    static constexpr const char* kClassName = "PolyCollider2D";
    static void describe(ClassBuilder<PolyCollider2D>& c);

    std::vector<Vec2> points() const;  // the outline in use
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
