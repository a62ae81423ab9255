#pragma once
// The Box2D shapes of one collider, in the space of the body they hang on.
#include <variant>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace ef {

// Maps a collider's local points (before its object's scale) into body space:
// origin + rotate(angle, p * scale). `scale` is the object's lossy scale, signed,
// so a mirrored object mirrors its offsets while sizes stay positive.
struct ShapeFrame {
    Vec2 origin;
    float angle = 0;  // radians
    Vec2 scale{1, 1};

    Vec2 apply(Vec2 local) const;
    bool operator==(const ShapeFrame&) const = default;
};

class ShapeSet {
public:
    using Piece = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape>;

    // Each call adds nothing when the shape is degenerate (no area or length).
    void addBox(const ShapeFrame& frame, Vec2 center, Vec2 size);
    void addCircle(const ShapeFrame& frame, Vec2 center, float radius);
    // A simple polygon, convex or not, in either winding.
    void addPolygon(const ShapeFrame& frame, Vec2 offset, const std::vector<Vec2>& points);
    // An open polyline of two-sided segments.
    void addPolyline(const ShapeFrame& frame, Vec2 offset, const std::vector<Vec2>& points);

    const std::vector<Piece>& pieces() const { return pieces_; }
    const b2Shape& shape(std::size_t i) const;
    void clear() { pieces_.clear(); }

private:
    std::vector<Piece> pieces_;
    std::vector<Vec2> scratch_;
};

}  // namespace ef
