/*
 * Builds Box2D shapes from a collider's local geometry. The frame's scale, rotation and origin are
 * baked into the coordinates, so the pieces are already in body space. Shapes too small for Box2D
 * are dropped, so a set may stay empty.
 */
#include "engine/physics/shape_set.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/polygon_decomposition.h"

namespace ef {
namespace {
constexpr float kMinExtent = 0.0025f;  // below this a shape has no size for Box2D
}  // namespace

// Scale comes before rotation: (1, 0) with scale (2, 1), a quarter turn and origin (5, 0) lands on
// (5, 2).
Vec2 ShapeFrame::apply(Vec2 local) const {
    Vec2 p{local.x * scale.x, local.y * scale.y};
    if (angle == 0) return origin + p;  // exact for the common unrotated case
    float c = std::cos(angle), s = std::sin(angle);
    return origin + Vec2{c * p.x - s * p.y, s * p.x + c * p.y};
}

void ShapeSet::addBox(const ShapeFrame& frame, Vec2 center, Vec2 size) {
    // The scale may be negative on a mirrored object, but half extents must be positive.
    float hx = std::fabs(size.x * frame.scale.x) * 0.5f;
    float hy = std::fabs(size.y * frame.scale.y) * 0.5f;
    if (hx < kMinExtent || hy < kMinExtent) return;
    Vec2 c = frame.apply(center);
    b2PolygonShape box;
    box.SetAsBox(hx, hy, b2Vec2(c.x, c.y), frame.angle);
    pieces_.emplace_back(box);
}

void ShapeSet::addCircle(const ShapeFrame& frame, Vec2 center, float radius) {
    // A circle can't become an ellipse, so the larger axis wins: radius 1 at scale (2, -3) gives
    // 3.
    float r = std::fabs(radius) * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    if (r < kMinExtent) return;
    Vec2 c = frame.apply(center);
    b2CircleShape circle;
    circle.m_p.Set(c.x, c.y);
    circle.m_radius = r;
    pieces_.emplace_back(circle);
}

void ShapeSet::addPolygon(const ShapeFrame& frame, Vec2 offset, const std::vector<Vec2>& points) {
    scratch_.clear();
    // Points are mapped before the split so that its weld distance applies to final sizes. A
    // mirroring scale flips the winding, which the split puts right.
    for (Vec2 p : points) scratch_.push_back(frame.apply(offset + p));
    for (const auto& piece : decomposeConvex(scratch_, b2_maxPolygonVertices)) {
        // Slivers are skipped because b2PolygonShape::Set can't take a polygon without area.
        if (signedArea2(piece) < 1e-6f) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
        b2PolygonShape poly;
        poly.Set(v, static_cast<int32>(piece.size()));
        pieces_.emplace_back(poly);
    }
}

// The last point is not joined to the first: n points give at most n - 1 edges.
void ShapeSet::addPolyline(const ShapeFrame& frame, Vec2 offset, const std::vector<Vec2>& points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = frame.apply(offset + points[i]), b = frame.apply(offset + points[i + 1]);
        if ((b - a).length() < kMinExtent) continue;
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        pieces_.emplace_back(edge);
    }
}

// The reference points into pieces_, so adding shapes or clearing ends its use.
const b2Shape& ShapeSet::shape(std::size_t i) const {
    return std::visit([](const auto& s) -> const b2Shape& { return s; }, pieces_[i]);
}

}  // namespace ef
