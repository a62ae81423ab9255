/*
 * Scrolls by changing the content's position, each axis on its own. scrollBy() converts screen
 * travel into the units of the content's parent and then calls clampContent(), which compares both
 * rectangles on the screen and shifts the content back within its limits.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/ui/ui_math.h"

namespace ef {

void UiScrollView::describe(ClassBuilder<UiScrollView>& c) {
    c.field("content", &UiScrollView::content_)
        .field("horizontal", &UiScrollView::horizontal_)
        .field("vertical", &UiScrollView::vertical_);
}

void UiScrollView::setAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
}

void UiScrollView::scrollBy(Vec2 delta) {
    UiRect* c = content_.get();
    if (!c) return;
    UiFrame parent = c->parentFrame();
    // Under a parent scale of 2, a drag of 10 screen pixels changes the position by 5. A zero
    // scale gives no movement instead of a division by zero.
    Vec2 local{parent.scale.x != 0 ? delta.x / parent.scale.x : 0, parent.scale.y != 0 ? delta.y / parent.scale.y : 0};
    if (!horizontal_) local.x = 0;
    if (!vertical_) local.y = 0;
    c->setPosition(c->position() + local);
    clampContent();
}

void UiScrollView::clampContent() {
    UiRect* c = content_.get();
    const auto* viewport = object().getComponent<UiRect>();
    if (!c || !viewport) return;
    Rect view = viewport->rect();
    Rect box = c->rect();
    UiFrame parent = c->parentFrame();
    Vec2 shift{};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        // With a view from 0 to 100 and content 300 long, the content may start between -200 and
        // 0: a start of 20 returns to 0, and -250 to -200.
        float viewMin = ui::at(view.min(), axis), viewMax = ui::at(view.max(), axis);
        float boxMin = ui::at(box.min(), axis), boxMax = ui::at(box.max(), axis);
        // Content shorter than the viewport sits at its start; longer content
        // may not leave a gap at either end.
        float target = boxMax - boxMin <= viewMax - viewMin ? viewMin : std::clamp(boxMin, viewMax - (boxMax - boxMin), viewMin);
        // The correction is measured on the screen, but the position is in the parent's units.
        float s = ui::at(parent.scale, axis);
        ui::set(shift, axis, s != 0 ? (target - boxMin) / s : 0);
    }
    if (shift != Vec2{}) c->setPosition(c->position() + shift);
}

}  // namespace ef
