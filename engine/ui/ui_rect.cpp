/*
 * Computes where rectangles lie on the screen from their anchors, pivot, position and size. Frames
 * are worked out on request by climbing to the canvas and are not cached, so a changed field shows
 * in the next query. While a scene drawing is pending it overrides the fields; place() ends that
 * state by writing fields that give the same rectangle. The setters resolve the drawing first, so
 * changing one field starts from the drawn rectangle.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_math.h"

namespace ef {

using ui::mul;

Rect UiFrame::screenRect() const {
    // A negative scale puts the far corner left of or above the origin: origin 100, scale -1 and
    // size 40 give x 60 and width 40.
    Vec2 a = origin, b = toScreen(size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiFrame canvasFrame() { return {{0, 0}, {1, 1}, {kDesignWidth, kDesignHeight}}; }

UiFrame frameOf(const Object& object) {
    const Transform* parent = object.transform().parent();
    return frameOf(object, parent ? frameOf(parent->object()) : canvasFrame());
}

UiFrame frameOf(const Object& object, const UiFrame& parent) {
    // Tested before UiRect, so a canvas starts again from the design canvas wherever it sits in
    // the tree.
    if (object.getComponent<UiCanvas>()) return canvasFrame();
    if (const auto* r = object.getComponent<UiRect>()) return r->frameIn(parent);
    return parent;
}

void UiRect::describe(ClassBuilder<UiRect>& c) {
    c.field("anchorMin", &UiRect::anchorMin_)
        .field("anchorMax", &UiRect::anchorMax_)
        .field("pivot", &UiRect::pivot_)
        .field("position", &UiRect::position_)
        .field("size", &UiRect::size_);
}

void UiRect::onCreated() {
    fromDrawing_ = object().designShape().kind == DesignShape::Kind::Rectangle && size_ == Vec2{} &&
                   anchorMin_ == anchorMax_;
}

void UiRect::setAnchors(Vec2 min, Vec2 max) {
    // Has to come before the assignments: the drawing is converted with the old anchors, and a
    // drawing still pending would override the new ones.
    resolveDrawing();
    anchorMin_ = min;
    anchorMax_ = max;
}

void UiRect::setPivot(Vec2 pivot) {
    resolveDrawing();
    pivot_ = pivot;
}

void UiRect::setPosition(Vec2 position) {
    resolveDrawing();
    position_ = position;
}

void UiRect::setSize(Vec2 size) {
    resolveDrawing();
    size_ = size;
}

UiFrame UiRect::parentFrame() const {
    const Transform* parent = transform().parent();
    return parent ? frameOf(parent->object()) : canvasFrame();
}

UiRect::Placement UiRect::placement(Vec2 parentSize) const {
    if (fromDrawing_) return {transform().localPosition().xy(), object().designShape().size};
    Vec2 span = mul(anchorMax_ - anchorMin_, parentSize);
    Vec2 size = span + size_;
    // Along one axis with parent size 400, anchors 0.25 and 0.75, size 20, pivot 0.5 and position
    // 10: the span is 200, the length 220, the pivot point 100 + 100 + 10 = 210 and the start 210
    // - 110 = 100.
    Vec2 pivotPoint = mul(anchorMin_, parentSize) + mul(span, pivot_) + position_;
    return {pivotPoint - mul(pivot_, size), size};
}

UiFrame UiRect::frameIn(const UiFrame& parent) const {
    if (object().getComponent<UiCanvas>()) return canvasFrame();
    Placement p = placement(parent.size);
    Vec2 scale = transform().localScale().xy();
    Vec2 pivotPoint = p.topLeft + mul(pivot_, p.size);
    // Scaling leaves the pivot where it is: length 100 from 0 with pivot 0.5 and scale 2 starts at
    // 50 - 100 = -50 and ends at 150. The frame keeps the unscaled size, since toScreen() applies
    // the scale.
    return {parent.toScreen(pivotPoint - mul(scale, mul(pivot_, p.size))), mul(parent.scale, scale), p.size};
}

void UiRect::place(Vec2 topLeft, Vec2 size, Vec2 parentSize) {
    fromDrawing_ = false;
    // Solves placement() backwards for size and position. In the example there, start 100 and
    // length 220 give back size 20 and position 100 + 110 - 100 - 100 = 10.
    Vec2 span = mul(anchorMax_ - anchorMin_, parentSize);
    size_ = size - span;
    position_ = topLeft + mul(pivot_, size) - mul(anchorMin_, parentSize) - mul(span, pivot_);
}

void UiRect::resolveDrawing() {
    if (!fromDrawing_) return;
    Vec2 parentSize = parentFrame().size;
    Placement p = placement(parentSize);
    place(p.topLeft, p.size, parentSize);
}

}  // namespace ef
