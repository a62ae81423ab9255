/*
 * Checks the geometry and order that a DrawList records, and the coordinate conversions of View
 * and Letterbox, against numbers worked out by hand. A frame starts with begin(), which drops the
 * previous content; sort key, clip, transform, tint and gradient are then set ahead of the
 * submissions they affect. Submissions end up as commands that point into shared vertex, index and
 * text arrays. The tests read these back through area(), which sums triangles, and redOf(), which
 * uses a colour as an identity tag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/letterbox.h"

namespace ef {
namespace {

// Area covered by the triangles of one command (in the list's units).
float area(const DrawList& list, const DrawCommand& cmd) {
    float sum = 0;
    // Every three indices form a triangle, and they point into the vertex array of the whole list,
    // so firstVertex is not added.
    for (std::uint32_t i = cmd.first; i < cmd.first + cmd.count; i += 3) {
        Vec2 a = list.vertices()[list.indices()[i]].position, b = list.vertices()[list.indices()[i + 1]].position,
             c = list.vertices()[list.indices()[i + 2]].position;
        // Half the cross product of two edges: (0,0), (1,0), (0,1) gives |1*1 - 0*0| * 0.5 = 0.5.
        // The absolute value makes the winding irrelevant, and triangles that overlap count twice,
        // so a fill that covers a spot twice comes out too large.
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// Colour of the first vertex of a command: identifies the submission.
float redOf(const DrawList& list, const DrawCommand& cmd) { return list.vertices()[cmd.firstVertex].color.r; }

TEST(DrawListTest, OrdersWorldBeforeScreenThenLayerOrderAndSubmission) {
    DrawList list;
    list.begin({});
    struct Sub {
        SortKey key;
        float id;
    };
    const std::vector<Sub> subs = {
        {{DrawSpace::Screen, 0, 0}, 0.1f},  {{DrawSpace::World, 1, 0}, 0.2f}, {{DrawSpace::World, 0, 5}, 0.3f},
        {{DrawSpace::World, 0, -2}, 0.4f},  {{DrawSpace::World, 0, 5}, 0.5f}, {{DrawSpace::Screen, -1, 9}, 0.6f},
    };
    // The red channel carries the id. The two submissions with equal keys have another between
    // them, and they must still come out as separate commands for both ids to show up.
    for (const Sub& s : subs) {
        list.setSortKey(s.key);
        list.rect({0, 0, 1, 1}, {s.id, 0, 0, 1});
    }
    std::vector<float> order;
    for (const DrawCommand& c : list.commands()) order.push_back(redOf(list, c));
    // The two (World, 0, 5) submissions keep their submission order.
    EXPECT_EQ(order, (std::vector<float>{0.4f, 0.3f, 0.5f, 0.2f, 0.6f, 0.1f}));
}

TEST(DrawListTest, MergesConsecutiveSubmissionsWithOneKeyAndSplitsOnClip) {
    DrawList list;
    list.begin({});
    list.rect({0, 0, 1, 1}, {});
    list.circle({0, 0}, 1, {});
    list.setSortKey({DrawSpace::Screen, 0, 0});
    list.rect({0, 0, 1, 1}, {});
    list.setClip({0, 0, 10, 10});
    list.rect({0, 0, 1, 1}, {});
    // Four submissions give three commands: the rectangle and circle share the default key and
    // merge, the new key starts the second, and the clip starts the third although its key is the
    // same.
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_FALSE(list.commands()[1].clipped);
    EXPECT_TRUE(list.commands()[2].clipped);
    EXPECT_EQ(list.commands()[2].clip, (Rect{0, 0, 10, 10}));

    // A new frame keeps nothing.
    list.begin({});
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
}

TEST(DrawListTest, FillsCoverTheirShapes) {
    const float pi = 3.14159265f;
    DrawList list;
    list.begin({});
    // A concave "L" of area 3, given clockwise.
    std::vector<Vec2> ell = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    struct Case {
        const char* name;
        std::function<void()> draw;
        float expected;
    };
    // Worked areas: the rounded rectangle is 4*2 less four corners, each a 0.5 square without its
    // quarter circle. The capsule is a 4*2 body plus two half circles of radius 1. The line is 5
    // long and 0.5 wide, the polyline 7 long and 0.2 wide, and the outline follows a perimeter of
    // 12.
    const std::vector<Case> cases = {
        {"rect", [&] { list.rect({1, 1, 3, 2}, {}); }, 6},
        {"concave polygon", [&] { list.polygon(ell, {}); }, 3},
        {"circle", [&] { list.circle({0, 0}, 2, {}, 64); }, pi * 4},
        {"rounded rect", [&] { list.roundedRect({0, 0, 4, 2}, 0.5f, {}); }, 8 - (4 - pi) * 0.25f},
        {"capsule", [&] { list.capsule({0, 0}, {4, 0}, 1, {}); }, 8 + pi},
        {"line", [&] { list.line({0, 0}, {3, 4}, 0.5f, {}); }, 2.5f},
        {"open polyline", [&] { std::vector<Vec2> p{{0, 0}, {4, 0}, {4, 3}}; list.polyline(p, 0.2f, {}); }, 1.4f},
        {"rect outline", [&] { list.rectOutline({0, 0, 4, 2}, 0.2f, {}); }, 12 * 0.2f},
    };
    for (const Case& c : cases) {
        list.begin({});
        c.draw();
        ASSERT_EQ(list.commands().size(), 1u) << c.name;
        // Curves are made of straight segments and fall slightly short: 64 segments on a circle of
        // radius 2 cover about 12.55 instead of 12.57. Hence the tolerance of 2 percent.
        EXPECT_NEAR(area(list, list.commands()[0]), c.expected, c.expected * 0.02f) << c.name;
    }
}

TEST(DrawListTest, TransformTintAndGradientApplyToLaterVertices) {
    DrawList list;
    list.begin({});
    list.setTransform(Affine2::trs({10, 0}, 90, {2, 2}));
    list.setTint({1, 1, 1, 0.5f});
    // Runs from local x = 0 to x = 1. Taken after the transform, the first two vertices would both
    // lie at x = 10 and get the same colour.
    list.setGradient({Gradient::Kind::Linear, {0, 0}, {1, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}});
    list.triangle({0, 0}, {1, 0}, {0, 1}, {1, 1, 1, 1});
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1].position.x, 10, 1e-5f);  // (1, 0) scaled by 2, turned a quarter, moved
    EXPECT_NEAR(v[1].position.y, 2, 1e-5f);
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 0.5f}));  // gradient start, tinted alpha
    EXPECT_EQ(v[1].color, (Color{0, 0, 1, 0.5f}));  // gradient end (taken before the transform)
}

TEST(DrawListTest, TextKeepsItsBytesAndStyle) {
    DrawList list;
    list.begin({});
    list.setSortKey({DrawSpace::Screen, 2, 0});
    TextRun style;
    style.box = {10, 20, 200, 40};
    style.hAlign = HAlign::Center;
    list.text("héllo 世界", style);
    // Adds no command, so the count below stays at 1.
    list.text("", style);  // nothing to draw
    ASSERT_EQ(list.commands().size(), 1u);
    // For a text command, first is an index into texts(), not into indices().
    const TextRun& run = list.texts()[list.commands()[0].first];
    EXPECT_EQ(list.textOf(run), "héllo 世界");
    EXPECT_EQ(run.box, style.box);
    EXPECT_EQ(run.hAlign, HAlign::Center);
    // The accented letter still counts as Latin, so a byte outside ASCII alone does not select the
    // CJK font.
    EXPECT_EQ(fontFor("héllo"), FontKind::Latin);
    EXPECT_EQ(fontFor("开始复活"), FontKind::Cjk);
}

TEST(ViewTest, ScreenAndWorldConvertBothWays) {
    View v;
    v.center = {3, -1};
    v.halfHeight = 5;  // 72 design pixels per unit
    EXPECT_EQ(v.worldToScreen({3, -1}), (Vec2{640, 360}));
    // The screen is 1280 by 720, so its left edge lies 640 / 72 units from the centre and its top
    // edge 5 units above it.
    EXPECT_EQ(v.screenToWorld({0, 0}), (Vec2{3 - 640.0f / 72, -1 + 5}));
    EXPECT_EQ(v.worldToScreen({4, 0}), (Vec2{712, 288}));  // y up in the world, down on the screen
    Vec2 back = v.screenToWorld(v.worldToScreen({-7.25f, 2.5f}));
    EXPECT_NEAR(back.x, -7.25f, 1e-4f);
    EXPECT_NEAR(back.y, 2.5f, 1e-4f);
}

TEST(LetterboxTest, FitsTheCanvasWithBars) {
    // The smaller of 1920 / 1280 = 1.5 and 720 / 720 = 1 is the scale. The 640 pixels left over
    // are split into two bars of 320.
    Letterbox wide = Letterbox::fit(1920, 720);  // bars left and right
    EXPECT_FLOAT_EQ(wide.scale, 1);
    EXPECT_EQ(wide.offset, (Vec2{320, 0}));
    // Here the width decides: 640 / 1280 = 0.5 makes the canvas 360 high, leaving 180 above and
    // below.
    Letterbox tall = Letterbox::fit(640, 720);  // bars above and below
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_EQ(tall.offset, (Vec2{0, 180}));
    EXPECT_EQ(tall.toDesign({320, 360}), (Vec2{640, 360}));
    // The scale comes first, then the offset: 1280 * 0.5 + 0 = 640 and 720 * 0.5 + 180 = 540.
    EXPECT_EQ(tall.toWindow(Vec2{1280, 720}), (Vec2{640, 540}));
}

}  // namespace
}  // namespace ef
