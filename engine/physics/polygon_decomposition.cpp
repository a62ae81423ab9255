/*
 * Turns a simple polygon into convex, counter-clockwise pieces. The points are cleaned and wound
 * counter-clockwise first; an outline that is then convex and small enough is returned whole.
 * Otherwise it is cut into triangles, which are joined back into larger pieces. The stages pass
 * loops of indices into one cleaned point list, so shared edges are matched by index, not by
 * comparing coordinates.
 */
#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>

namespace ef {
namespace {

using Loop = std::vector<int>;  // indices into the cleaned points, counter-clockwise

constexpr float kWeld = 0.005f;  // points closer than this count as one (Box2D welds at half of it)

// Twice the signed area of the triangle o, a, b, positive for a left turn at a: (0,0), (1,0),
// (1,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Relative tolerance for "turns neither way", scaled by the edge lengths.
bool turnsLeft(Vec2 o, Vec2 a, Vec2 b, float eps = 1e-6f) {
    // The cross product is this scale times the sine of the turn, so the test depends on the angle
    // and not on the polygon's size.
    float scale = (a - o).length() * (b - a).length();
    return cross(o, a, b) > eps * scale;
}

std::vector<Vec2> clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    // Points are compared with the last one kept, so a long run of tiny steps still leaves points
    // about kWeld apart. The closing edge gets its own check afterwards.
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).length() >= kWeld) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).length() < kWeld) pts.pop_back();
    // Drop collinear points until none is left.
    bool removed = true;
    // Removing a point gives its neighbours new edges, and the index then steps over the point
    // that slid into the gap, so passes repeat until one removes nothing.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
            Vec2 next = pts[(i + 1) % pts.size()];
            float scale = (pts[i] - prev).length() * (next - pts[i]).length();
            if (std::fabs(cross(prev, pts[i], next)) <= 1e-6f * scale) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return pts;
}

// A straight corner fails too, which stops a merge from leaving a collinear point. Only turns are
// tested, so the loop must not cross itself.
bool isConvex(const std::vector<Vec2>& pts, const Loop& loop) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!turnsLeft(pts[loop[i]], pts[loop[(i + 1) % n]], pts[loop[(i + 2) % n]])) return false;
    return true;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so an ear whose cut
// would touch another corner is refused.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping: cuts off a corner whose triangle holds no other remaining point, until three
// points are left. A polygon of n points gives at most n - 2 triangles.
std::vector<Loop> triangulate(const std::vector<Vec2>& pts) {
    Loop remaining(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<Loop> triangles;
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            int a = remaining[(i + n - 1) % n], b = remaining[i], c = remaining[(i + 1) % n];
            if (!turnsLeft(pts[a], pts[b], pts[c])) continue;
            bool ear = true;
            for (int other : remaining)
                if (other != a && other != b && other != c && insideTriangle(pts[other], pts[a], pts[b], pts[c]))
                    ear = false;
            if (!ear) continue;
            triangles.push_back({a, b, c});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return {};  // not a simple polygon
    }
    // The last three points can lie on a line; they are then left out instead of becoming a flat
    // triangle.
    if (turnsLeft(pts[remaining[0]], pts[remaining[1]], pts[remaining[2]])) triangles.push_back(remaining);
    return triangles;
}

// Joins p and q along an edge they share (p has a->b, q has b->a); empty if none.
Loop join(const Loop& p, const Loop& q) {
    for (std::size_t k = 0; k < p.size(); ++k) {
        int a = p[k], b = p[(k + 1) % p.size()];
        for (std::size_t m = 0; m < q.size(); ++m) {
            if (q[m] != b || q[(m + 1) % q.size()] != a) continue;
            Loop out;
            // For p = {0, 1, 2} and q = {0, 2, 3} the shared edge is 2->0 in p. This loop gives 0,
            // 1, 2; the next starts two past m, skipping the shared points, and adds 3.
            for (std::size_t i = 0; i < p.size(); ++i) out.push_back(p[(k + 1 + i) % p.size()]);  // b ... a
            for (std::size_t i = 2; i < q.size(); ++i) out.push_back(q[(m + i) % q.size()]);
            return out;
        }
    }
    return {};
}

// Greedily merges neighbouring pieces while the result stays convex and small enough.
void mergeConvex(const std::vector<Vec2>& pts, std::vector<Loop>& pieces, int maxVertices) {
    // Each merge restarts the scan, because the grown piece may now fit one it was tried with
    // before. It ends because each merge leaves one piece fewer.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Loop joined = join(pieces[i], pieces[j]);
                if (joined.empty() || static_cast<int>(joined.size()) > maxVertices || !isConvex(pts, joined)) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
}

}  // namespace

// Shoelace sum, with the modulo closing the outline; a counter-clockwise unit square gives 2.
float signedArea2(const std::vector<Vec2>& points) {
    float a = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 p = points[i], q = points[(i + 1) % points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

std::vector<std::vector<Vec2>> decomposeConvex(const std::vector<Vec2>& points, int maxVertices) {
    std::vector<Vec2> pts = clean(points);
    if (pts.size() < 3) return {};
    float area2 = signedArea2(pts);
    if (std::fabs(area2) < kWeld * kWeld) return {};
    // The left-turn and inside tests below assume counter-clockwise order; a clockwise outline
    // would offer no proper ears.
    if (area2 < 0) std::reverse(pts.begin(), pts.end());

    Loop all(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<Loop> pieces;
    if (static_cast<int>(pts.size()) <= maxVertices && isConvex(pts, all)) pieces.push_back(all);
    else {
        // Comes back empty when no ear can be found, and the caller then gets no pieces at all.
        pieces = triangulate(pts);
        mergeConvex(pts, pieces, maxVertices);
    }
    std::vector<std::vector<Vec2>> out;
    for (const Loop& loop : pieces) {
        std::vector<Vec2> piece;
        for (int i : loop) piece.push_back(pts[i]);
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace ef
