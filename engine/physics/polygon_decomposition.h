#pragma once
// Splits a simple polygon into convex pieces that Box2D accepts.
#include <vector>

#include "engine/core/math.h"

namespace ef {

// `points` is a simple polygon in either winding. Returns convex pieces in
// counter-clockwise order, each with 3 to `maxVertices` points; collinear and
// repeated points are dropped first. Empty for a degenerate polygon.
std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& points, int maxVertices);

// Twice the signed area (positive for counter-clockwise).
float signedArea2(const std::vector<Vec2>& points);

}  // namespace ef
