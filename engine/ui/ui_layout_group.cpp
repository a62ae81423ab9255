/*
 * Places the active children that have a UiRect in a row or column inside the group's own
 * rectangle. layout() goes over the children twice: first to count them and sum their lengths,
 * then to give each its size and position through UiRect::place(). Both passes must skip the same
 * children, or the block would be aligned for a length other than the one placed. The setters only
 * store values, so a change shows at the next layout().
 */
#include "engine/ui/ui_layout_group.h"


#include "engine/ui/ui_math.h"
#include "engine/ui/ui_rect.h"

namespace ef {

void UiLayoutGroup::describe(ClassBuilder<UiLayoutGroup>& c) {
    c.field("axis", &UiLayoutGroup::axis_)
        .field("spacing", &UiLayoutGroup::spacing_)
        .field("paddingLeft", &UiLayoutGroup::paddingLeft_)
        .field("paddingTop", &UiLayoutGroup::paddingTop_)
        .field("paddingRight", &UiLayoutGroup::paddingRight_)
        .field("paddingBottom", &UiLayoutGroup::paddingBottom_)
        .field("childAlignment", &UiLayoutGroup::childAlignment_)
        .field("fillWidth", &UiLayoutGroup::fillWidth_)
        .field("fillHeight", &UiLayoutGroup::fillHeight_);
}

void UiLayoutGroup::setPadding(float left, float top, float right, float bottom) {
    paddingLeft_ = left;
    paddingTop_ = top;
    paddingRight_ = right;
    paddingBottom_ = bottom;
}

void UiLayoutGroup::setFill(bool width, bool height) {
    fillWidth_ = width;
    fillHeight_ = height;
}

void UiLayoutGroup::layout() {
    const auto* own = object().getComponent<UiRect>();
    if (!own) return;
    const Vec2 groupSize = own->rectSize();
    const Vec2 start{paddingLeft_, paddingTop_};
    const Vec2 inner{groupSize.x - paddingLeft_ - paddingRight_, groupSize.y - paddingTop_ - paddingBottom_};
    // Index 0 is x and 1 is y, so the same formulas serve both axes.
    const int main = axis_ == UiAxis::Vertical ? 1 : 0, cross = 1 - main;
    const bool fill[2] = {fillWidth_, fillHeight_};
    const Vec2 align{alignX(childAlignment_), alignY(childAlignment_)};

    int count = 0;
    float total = 0;
    for (Transform* t : transform().children()) {
        const auto* r = t->object().getComponent<UiRect>();
        if (!r || !t->object().activeSelf()) continue;
        total += ui::at(r->rectSize(), main);
        ++count;
    }
    if (count == 0) return;
    const float gaps = spacing_ * static_cast<float>(count - 1);
    // With an inner length of 320, a spacing of 10 and 3 children, the gaps take 20 and each share
    // is 100. The return above keeps the count from being zero here.
    const float shared = (ui::at(inner, main) - gaps) / static_cast<float>(count);
    if (fill[main]) total = shared * static_cast<float>(count);
    // The alignment fraction shifts the block into the space left over. An inner length of 300
    // with children totalling 180 and gaps of 20 leaves 100, so Center starts 50 past the padding.
    // When the main axis is filled nothing is left, and the block starts at the padding.
    float cursor = ui::at(start, main) + (ui::at(inner, main) - total - gaps) * ui::at(align, main);

    for (Transform* t : transform().children()) {
        auto* r = t->object().getComponent<UiRect>();
        if (!r || !t->object().activeSelf()) continue;
        Vec2 size = r->rectSize();
        if (fill[main]) ui::set(size, main, shared);
        if (fill[cross]) ui::set(size, cross, ui::at(inner, cross));
        Vec2 topLeft;
        ui::set(topLeft, main, cursor);
        // Across the axis each child is aligned on its own, by its own size; one that fills the
        // inner size sits at the padding.
        ui::set(topLeft, cross, ui::at(start, cross) + (ui::at(inner, cross) - ui::at(size, cross)) * ui::at(align, cross));
        r->place(topLeft, size, groupSize);
        cursor += ui::at(size, main) + spacing_;
    }
}

}  // namespace ef
