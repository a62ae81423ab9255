#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace ef::test {
namespace {

using Journal = std::vector<std::string>;

class UiPointerTest : public UiTest {
protected:
    UiPointerTest()
        : left(button("left", canvas, {0, 600, 100, 100})),
          right(button("right", canvas, {120, 600, 100, 100})),
          jump(button("jump", canvas, {1100, 600, 100, 100})) {
        left.onClick().add([this] { clicks.push_back("left"); });
        right.onClick().add([this] { clicks.push_back("right"); });
        jump.onClick().add([this] { clicks.push_back("jump"); });
    }
    UiButton& left;
    UiButton& right;
    UiButton& jump;
    Journal clicks;
};

TEST_F(UiPointerTest, EachPointerHoldsItsOwnControl) {
    down(1, {50, 650});    // run left
    down(2, {1150, 650});  // and jump at the same time
    frame();
    EXPECT_EQ(journal, (Journal{"left.down(1)", "jump.down(2)"}));
    EXPECT_TRUE(left.pressed());
    EXPECT_TRUE(jump.pressed());

    up(2, {1150, 650});
    frame();
    EXPECT_TRUE(left.pressed());
    EXPECT_FALSE(jump.pressed());
    EXPECT_EQ(clicks, (Journal{"jump"}));
}

TEST_F(UiPointerTest, UpGoesToTheControlThatGotTheDownAndSlidingOffCancelsTheClick) {
    down(1, {50, 650});
    frame();
    move(1, {170, 650});
    up(1, {170, 650});  // released over "right"
    frame();
    EXPECT_EQ(journal, (Journal{"left.down(1)", "left.up(1)"}));
    EXPECT_TRUE(clicks.empty());

    // Down and up between two frames still click.
    down(1, {170, 650});
    up(1, {170, 650});
    frame();
    EXPECT_EQ(clicks, (Journal{"right"}));
}

TEST_F(UiPointerTest, ApplicationPauseEndsPressesWithoutAClick) {
    down(1, {50, 650});
    frame();
    runtime.input().applicationPause(true);
    frame();
    EXPECT_FALSE(left.pressed());
    runtime.input().applicationPause(false);
    up(1, {50, 650});  // the finger that was down before the pause
    frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(journal, (Journal{"left.down(1)"}));
    down(1, {50, 650});
    up(1, {50, 650});
    frame();
    EXPECT_EQ(clicks, (Journal{"left"}));
}

TEST_F(UiPointerTest, TopmostHitFirst) {
    // "b" is the later sibling, drawn over "a" where they overlap.
    button("a", canvas, {400, 100, 200, 200});
    Object& b = button("b", canvas, {500, 100, 200, 200}).object();
    Object& child = image("aChild", *runtime.find("a"), {0, 0, 50, 50});
    child.addComponent<PointerProbe>();
    frame();
    EXPECT_EQ(ui.objectAt({550, 150}), &b);
    EXPECT_EQ(ui.objectAt({450, 150}), runtime.find("a"));
    EXPECT_EQ(ui.objectAt({410, 110}), &child);  // children over their parent
    b.transform().setAsFirstSibling();
    EXPECT_EQ(ui.objectAt({550, 150}), runtime.find("a"));

    // A canvas of higher order covers the first one; its plain image blocks
    // the pointer without being a control.
    Object& popup = runtime.createObject("popup");
    popup.setLayer(Object::kUiLayer);
    popup.addComponent<UiCanvas>()->setOrder(1);
    image("shade", popup, {0, 0, 1280, 720});
    down(1, {50, 650});
    up(1, {50, 650});
    frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui.objectAt({50, 650}), runtime.find("shade"));

    // Objects off the UI layer, inactive objects and non-hit graphics are not hit.
    popup.setActive(false);
    left.object().setLayer(0);
    EXPECT_EQ(ui.objectAt({50, 650}), nullptr);
    right.object().getComponent<UiImage>()->setHitTarget(false);
    EXPECT_EQ(ui.objectAt({170, 650}), &right.object());  // the button itself still takes pointers
}

TEST_F(UiPointerTest, HitOnAPassiveChildReachesTheControlAroundIt) {
    image("icon", left.object(), {10, 10, 20, 20});
    frame();
    EXPECT_EQ(ui.objectAt({15, 615}), &left.object());
    down(1, {15, 615});
    up(1, {15, 615});
    frame();
    EXPECT_EQ(clicks, (Journal{"left"}));
}

TEST_F(UiPointerTest, PressedControlIsSelectedWhileHeld) {
    down(1, {50, 650});
    frame();
    EXPECT_EQ(ui.selectedObject(), &left.object());
    down(2, {1150, 650});
    frame();
    frame();
    EXPECT_EQ(ui.selectedObject(), &jump.object());
    up(2, {1150, 650});  // the left button is still held
    frame();
    EXPECT_EQ(ui.selectedObject(), &left.object());
    down(3, {640, 300});  // a drag on empty space while a control is held
    frame();
    EXPECT_EQ(ui.selectedObject(), &left.object());
    up(1, {50, 650});
    up(3, {640, 300});
    frame();
    EXPECT_EQ(ui.selectedObject(), &left.object());  // stays after release
    down(1, {640, 300});                             // until a press meets no control
    frame();
    EXPECT_EQ(ui.selectedObject(), nullptr);

    down(2, {50, 650});
    frame();
    left.object().setActive(false);
    EXPECT_EQ(ui.selectedObject(), nullptr);
}

TEST_F(UiPointerTest, VirtualPointerHoldsNamedControlAsPrimary) {
    // A shade over the buttons: a script's named press still reaches the control,
    // a keyboard shortcut's (pressed as a finger would) does not.
    Object& shade = image("shade", canvas, {0, 500, 1280, 220});
    EXPECT_FALSE(ui.pressUncoveredByName("left", 102));
    ASSERT_TRUE(ui.pressByName("left", 100));
    EXPECT_FALSE(ui.pressByName("nothing", 101));
    frame();
    EXPECT_EQ(journal, (Journal{"left.down(100)"}));
    EXPECT_EQ(ui.selectedObject(), &left.object());
    ASSERT_TRUE(runtime.input().primaryPointer());
    EXPECT_EQ(*runtime.input().primaryPointer(), (Vec2{50, 650}));
    frame();
    EXPECT_TRUE(left.pressed());

    EXPECT_TRUE(ui.releasePointer(100));
    EXPECT_FALSE(ui.releasePointer(100));
    frame();
    EXPECT_EQ(journal, (Journal{"left.down(100)", "left.up(100)"}));
    EXPECT_EQ(clicks, (Journal{"left"}));
    EXPECT_FALSE(runtime.input().primaryPointer());

    // Press, release and press again before a frame: each down finds its own control.
    shade.setActive(false);
    EXPECT_TRUE(ui.pressUncoveredByName("left", 102));
    frame();
    EXPECT_TRUE(ui.releasePointer(102));
    frame();
    clicks.clear();
    ui.clickObject(right.object(), 100);
    ui.pressObject(jump.object(), 100);
    frame();
    EXPECT_EQ(clicks, (Journal{"right"}));
    EXPECT_TRUE(jump.pressed());
    ui.releaseObject(jump.object(), 100);
    frame();
    EXPECT_FALSE(jump.pressed());
}

TEST_F(UiPointerTest, ArrowKeysMoveTheSelectionAndReturnClicks) {
    Object& top = button("top", canvas, {120, 300, 100, 100}).object();
    runtime.input().pressKey(Key::RightArrow);  // nothing selected: the first button
    frame();
    ASSERT_NE(ui.selectedObject(), nullptr);
    ui.setSelectedObject(&left.object());
    runtime.input().releaseKey(Key::RightArrow);
    frame();
    runtime.input().pressKey(Key::RightArrow);
    frame();
    EXPECT_EQ(ui.selectedObject(), &right.object());  // the nearest to the right
    runtime.input().releaseKey(Key::RightArrow);
    runtime.input().pressKey(Key::UpArrow);
    frame();
    EXPECT_EQ(ui.selectedObject(), &top);
    runtime.input().releaseKey(Key::UpArrow);
    runtime.input().pressKey(Key::UpArrow);  // nothing above: stays
    frame();
    EXPECT_EQ(ui.selectedObject(), &top);
    runtime.input().releaseKey(Key::UpArrow);
    right.setInteractable(false);  // skipped on the way down
    runtime.input().pressKey(Key::DownArrow);
    frame();
    EXPECT_EQ(ui.selectedObject(), &left.object());
    ui.setSelectedObject(&jump.object());
    runtime.input().pressKey(Key::Return);
    frame();
    EXPECT_EQ(clicks, (Journal{"jump"}));
}

TEST_F(UiPointerTest, ArrowKeysLeaveTheSelectionAloneWhileAControlIsHeld) {
    ASSERT_TRUE(ui.pressByName("right", 100));
    runtime.input().pressKey(Key::RightArrow);
    frame();
    EXPECT_EQ(ui.selectedObject(), &right.object());
}

}  // namespace
}  // namespace ef::test
