#pragma once
// Base of the colliders given by local points (polygons, polylines). Scene field
// `points` (local, around the object's origin); empty: the object's design
// polygon, else a shape the collider makes from its design size.
#include "engine/physics/collider2d.h"

namespace ef {

class PointCollider2D : public Collider2D {
public:
    std::vector<Vec2> points() const;  // the points in use
    void setPoints(std::vector<Vec2> points) {
        for (Vec2 p : points)
            if (!check(isFinite(p), "PointCollider2D::setPoints: a point is not finite")) return;
        points_ = std::move(points);
        shapeChanged();
    }

    void buildShapes(const ShapeFrame& frame, ShapeSet& out) const final;
    void shapeParams(std::vector<float>& out) const final;

protected:
    // A design polygon counts once it has at least `minDesignPoints` points.
    explicit PointCollider2D(std::size_t minDesignPoints) : minDesignPoints_(minDesignPoints) {}

    template <class T>
    static void describePoints(ClassBuilder<T>& c) {
        describeCommon(c);
        c.field("points", static_cast<std::vector<Vec2> T::*>(&PointCollider2D::points_));
    }

    // The points when neither the field nor the design polygon gives them.
    virtual std::vector<Vec2> fallbackPoints() const = 0;
    virtual void addShapes(const ShapeFrame& frame, const std::vector<Vec2>& points, ShapeSet& out) const = 0;

private:
    const std::vector<Vec2>* ownOrDesignPoints() const;
    std::vector<Vec2> points_;
    std::size_t minDesignPoints_;
};

}  // namespace ef
