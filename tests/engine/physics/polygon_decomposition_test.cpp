/*
 * Splits a table of outlines with decomposeConvex, allowing 8 points per piece, and checks
 * properties of the result instead of exact pieces, so another valid split also passes. Convexity
 * and winding are tested corner by corner, and coverage by adding up the areas. Degenerate
 * outlines, marked by an area of 0, must give no pieces.
 */
#include "engine/physics/polygon_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ef {
namespace {

struct Outline {
    const char* name;
    std::vector<Vec2> points;
    std::size_t minPieces, maxPieces;
    float area;  // 0: degenerate
};

// Points run counter-clockwise from {r, 0}. The area is n / 2 * r * r * sin(2 * pi / n), which for
// the twelve_gon is 6 * 0.5 = 3.
std::vector<Vec2> regular(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

class Decomposition : public ::testing::TestWithParam<Outline> {};

TEST_P(Decomposition, GivesConvexCounterClockwisePiecesCoveringTheOutline) {
    const Outline& o = GetParam();
    auto pieces = decomposeConvex(o.points, 8);
    if (o.area == 0) {
        EXPECT_TRUE(pieces.empty());
        return;
    }
    EXPECT_GE(pieces.size(), o.minPieces);
    EXPECT_LE(pieces.size(), o.maxPieces);
    float area = 0;
    for (const auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), 8u);
        for (std::size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
            // The cross product of a corner's neighbours is positive for a left turn. Being
            // strict, it also rejects pieces that keep collinear or repeated points.
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "not convex";
        }
        // signedArea2 gives twice the area with a sign, so a clockwise piece would lower the sum.
        area += signedArea2(p) * 0.5f;
    }
    EXPECT_NEAR(area, o.area, 1e-3f);
}

// A 2 by 2 square without its 1 by 1 corner, area 3. The single inward corner at {1, 1} needs one
// cut, hence two pieces.
const std::vector<Vec2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

INSTANTIATE_TEST_SUITE_P(
    Outlines, Decomposition,
    ::testing::Values(Outline{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1},
                      Outline{"clockwise_square", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1, 1, 1},
                      Outline{"l_shape", kL, 2, 2, 3},
                      Outline{"collinear_points", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 1, 1, 2},
                      Outline{"repeated_points", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1, 1},
                      Outline{"twelve_gon", regular(12, 1), 2, 3, 3.0f},
                      Outline{"comb", {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                              3, 6, 8},
                      Outline{"line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, 0},
                      Outline{"two_points", {{0, 0}, {1, 1}}, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ef
