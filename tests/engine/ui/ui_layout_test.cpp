/*
 * Checks the rectangles that come out of anchors, pivots and scale, scene drawings, layout groups,
 * fitted text and scroll views. Each test sets up a small tree, changes a few fields and compares
 * rect(), in canvas coordinates with y growing downwards, with numbers worked out by hand or by
 * the text measurer. Changes to a UiRect's own fields are read back at once, whereas groups, text
 * fitting and scrolling are checked only after frame().
 */
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ef::test {
namespace {

class UiLayoutTest : public UiTest {};

TEST_F(UiLayoutTest, RectFollowsAnchorsPivotAndScale) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // inside a parent at (100, 50) of 400 × 200
    };
    // Centred: the anchor point is (100 + 200, 50 + 100) = (300, 150), and taking off half of 100
    // × 50 gives (250, 125). Stretched: the size is added to the span between the anchors, so 400
    // - 20 = 380 and 200 - 10 = 190, and the central pivot splits the difference evenly, giving
    // (110, 55).
    const Case cases[] = {
        {"top left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 70, 30, 40}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 125, 100, 50}},
        {"bottom right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {475, 225, 20, 20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"full width bar", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
    };
    Object& parent = rect("parent", canvas, {100, 50, 400, 200});
    Object& child = rect("child", parent, {});
    auto* r = child.getComponent<UiRect>();
    for (const Case& c : cases) {
        r->setAnchors(c.anchorMin, c.anchorMax);
        r->setPivot(c.pivot);
        r->setPosition(c.position);
        r->setSize(c.size);
        EXPECT_EQ(r->rect(), c.expected) << c.what;
    }

    // Scale acts about the pivot and carries over to children.
    r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->setPivot({0.5f, 0.5f});
    r->setPosition({});
    r->setSize({100, 50});
    // Unscaled, the child is 100 × 50 about (300, 150); doubled about that point it starts at
    // (200, 100).
    child.transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(r->rect(), (Rect{200, 100, 200, 100}));
    // The parent's scale doubles both offset and size: 200 + 2 · 10 = 220, 100 + 2 · 10 = 120, and
    // 10 becomes 20.
    Object& grandchild = rect("grandchild", child, {10, 10, 10, 10});
    EXPECT_EQ(grandchild.getComponent<UiRect>()->rect(), (Rect{220, 120, 20, 20}));
}

TEST_F(UiLayoutTest, SceneDrawingGivesTheDefaultRect) {
    // Drawn in the "ui" layer at (40, 30) inside its parent, 200 × 100 design pixels.
    Object& parent = rect("panel", canvas, {100, 100, 600, 400});
    // Built without rect(), because the shape and local position must be in place before the
    // UiRect is added and no field may be set by hand.
    Object& o = runtime.createObject("drawn", &parent.transform());
    o.setDesignShape({DesignShape::Kind::Rectangle, {200, 100}, {}});
    o.transform().setLocalPosition({40, 30, 0});
    auto* r = o.addComponent<UiRect>();
    EXPECT_EQ(r->rect(), (Rect{140, 130, 200, 100}));
    r->setPivot({0.5f, 0.5f});  // the fields now hold the drawing
    EXPECT_EQ(r->size(), (Vec2{200, 100}));
    // The position is still (40, 30) but now places the middle: 140 - 200 / 2 = 40 and 130 - 100 /
    // 2 = 80.
    EXPECT_EQ(r->rect(), (Rect{40, 80, 200, 100}));

    // A size set in the scene (before the created hooks run) wins over the drawing.
    Object& holder = rect("holder", parent, {0, 0, 600, 400});
    // Under an inactive parent the created hooks wait, so setSize() gets in before them.
    holder.setActive(false);
    Object& sized = runtime.createObject("sized", &holder.transform());
    sized.setDesignShape({DesignShape::Kind::Rectangle, {200, 100}, {}});
    sized.transform().setLocalPosition({40, 30, 0});
    auto* sr = sized.addComponent<UiRect>();
    sr->setSize({10, 10});
    holder.setActive(true);
    // The drawing's position is passed over along with its size: the rectangle sits at the
    // holder's corner, not 40 and 30 further in.
    EXPECT_EQ(sr->rect(), (Rect{100, 100, 10, 10}));
}

TEST_F(UiLayoutTest, LayoutGroupPlacesChildren) {
    struct Case {
        const char* what;
        UiAxis axis;
        UiAlign align;
        // Filling along the axis shares what spacing leaves, (140 - 5) / 2 = 67.5 each; filling
        // across it gives each child the whole inner width or height.
        bool fillWidth, fillHeight;
        // Padding leaves an inner area of 260 × 140 from (10, 20). Vertical and centred: the stack
        // is 40 + 5 + 30 = 75 high, so it starts at 20 + (140 - 75) / 2 = 52.5, while each child
        // is centred across on its own, the first at 10 + (260 - 50) / 2 = 115.
        Rect first, second;
    };
    // Group at (0, 0) of 300 × 200; padding 10 left, 20 top, 30 right, 40
    // bottom; spacing 5; children 50 × 40 and 60 × 30.
    const Case cases[] = {
        {"vertical, top left", UiAxis::Vertical, UiAlign::TopLeft, false, false, {10, 20, 50, 40}, {10, 65, 60, 30}},
        {"vertical rows", UiAxis::Vertical, UiAlign::TopLeft, true, false, {10, 20, 260, 40}, {10, 65, 260, 30}},
        {"vertical, centred", UiAxis::Vertical, UiAlign::Center, false, false, {115, 52.5f, 50, 40}, {110, 97.5f, 60, 30}},
        {"vertical, bottom right", UiAxis::Vertical, UiAlign::BottomRight, false, false, {220, 85, 50, 40}, {210, 130, 60, 30}},
        {"vertical, shared height", UiAxis::Vertical, UiAlign::TopLeft, false, true, {10, 20, 50, 67.5f}, {10, 92.5f, 60, 67.5f}},
        {"horizontal, top left", UiAxis::Horizontal, UiAlign::TopLeft, false, false, {10, 20, 50, 40}, {65, 20, 60, 30}},
        {"horizontal, centred", UiAxis::Horizontal, UiAlign::Center, false, false, {82.5f, 70, 50, 40}, {137.5f, 75, 60, 30}},
        {"horizontal, full height", UiAxis::Horizontal, UiAlign::Right, false, true, {155, 20, 50, 140}, {210, 20, 60, 140}},
    };
    Object& group = rect("group", canvas, {0, 0, 300, 200});
    auto* g = group.addComponent<UiLayoutGroup>();
    g->setPadding(10, 20, 30, 40);
    g->setSpacing(5);
    Object& first = rect("first", group, {0, 0, 50, 40});
    Object& hidden = rect("hidden", group, {0, 0, 500, 500});
    hidden.setActive(false);  // inactive children take no room
    Object& second = rect("second", group, {0, 0, 60, 30});
    auto* r1 = first.getComponent<UiRect>();
    auto* r2 = second.getComponent<UiRect>();
    for (const Case& c : cases) {
        // Restored for each case, so that nothing a previous fill did to the sizes carries over.
        r1->setSize({50, 40});
        r2->setSize({60, 30});
        g->setAxis(c.axis);
        g->setChildAlignment(c.align);
        g->setFill(c.fillWidth, c.fillHeight);
        frame();  // the system lays out before the frame's hooks
        EXPECT_EQ(r1->rect(), c.first) << c.what;
        EXPECT_EQ(r2->rect(), c.second) << c.what;
    }
}

TEST_F(UiLayoutTest, RowsMadeFromATemplateStackUnderTheList) {
    Object& list = rect("list", canvas, {100, 100, 400, 600});
    auto* g = list.addComponent<UiLayoutGroup>();
    g->setFill(true, false);
    g->setSpacing(10);
    Object& row = rect("row", canvas, {500, 500, 120, 50});
    row.setActive(false);
    for (int i = 0; i < 3; ++i) {
        Object& copy = runtime.instantiate(row, &list.transform());
        // The template is inactive and a group skips inactive children, so each copy is switched
        // on explicitly.
        copy.setActive(true);
    }
    frame();
    const auto& rows = list.transform().children();
    ASSERT_EQ(rows.size(), 3u);
    // Third row: 100 + 2 · (50 + 10) = 220, with the list's width of 400 in place of the
    // template's 120.
    EXPECT_EQ(rows[2]->object().getComponent<UiRect>()->rect(), (Rect{100, 220, 400, 50}));
}

TEST_F(UiLayoutTest, LongTextFitsItsHeight) {
    runtime.addSystem(std::make_unique<RenderSystem>());  // approximate text sizes
    Object& content = rect("content", canvas, {0, 0, 300, 10});
    auto* text = content.addComponent<UiText>();
    text->setFitHeight(true);
    text->setWrap(true);
    text->setFontSize(20);
    // Two long words with a single space between them, far wider together than the 300 available.
    text->setText(std::string(100, 'x') + " " + std::string(100, 'y'));
    frame();
    const ApproxTextMeasurer measure;
    // Expected height comes from the measurer at the rectangle's width of 300, so the test holds
    // whatever the approximate sizes are.
    const float expected = measure.measure(text->text(), FontKind::Latin, 20, 300).y;
    EXPECT_GT(expected, measure.lineHeight(FontKind::Latin, 20));  // wrapped onto several lines
    EXPECT_EQ(content.getComponent<UiRect>()->rect().height, expected);
}

TEST_F(UiLayoutTest, ScrollViewDragMovesContentWithinBoundsAndCancelsTheClick) {
    Object& view = image("view", canvas, {100, 100, 300, 200});
    auto* scroll = view.addComponent<UiScrollView>();
    Object& content = rect("content", view, {});
    auto* c = content.getComponent<UiRect>();
    // Anchored along the view's top edge: the width follows the view, and the height is the
    // content's own.
    c->setAnchors({0, 0}, {1, 0});
    c->setSize({0, 500});  // as code sizes it for its rows
    scroll->setContent(c);
    UiButton& row = button("row", content, {0, 0, 300, 50});
    int clicks = 0;
    row.onClick().add([&] { ++clicks; });
    // The press lands on the row's button, not on the view, so the scroll view has to take over a
    // press that began on a control inside it.
    down(1, {200, 120});
    move(1, {200, 20});  // drag up by 100
    frame();
    EXPECT_EQ(c->rect(), (Rect{100, 0, 300, 500}));
    move(1, {200, -500});  // past the end: the content's bottom stays at the view's bottom
    up(1, {200, -500});
    frame();
    // The view's bottom is at 100 + 200 = 300. The content can scroll by 500 - 200 = 300 at most,
    // which puts its top at -200.
    EXPECT_EQ(c->rect().y + c->rect().height, 300.0f);
    EXPECT_EQ(clicks, 0);
    // The row now spans y -200 to -150, so the point is inside its rectangle but above the view's
    // top at 100.
    EXPECT_EQ(ui.objectAt({200, -180}), nullptr);  // the row is clipped away by the view

    c->setSize({0, 100});  // shorter than the view: back to its top
    frame();
    EXPECT_EQ(c->rect().y, 100.0f);
    // With the content back at y 100 the row spans 100 to 150 and lies under the pointer again.
    down(1, {200, 120});
    move(1, {203, 122});  // a small wobble is still a click
    up(1, {203, 122});
    frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ef::test
