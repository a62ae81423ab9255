/*
 * Keeps a number inside a range and shows it as the fill of an image. Range changes, a new fill
 * image and pointer positions all go through setValue(), which clamps the value and updates the
 * fill.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"

namespace ef {

void UiSlider::describe(ClassBuilder<UiSlider>& c) {
    c.field("min", &UiSlider::min_)
        .field("max", &UiSlider::max_)
        .field("value", &UiSlider::value_)
        .field("interactable", &UiSlider::interactable_)
        .field("fill", &UiSlider::fill_);
}

void UiSlider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    setValue(value_);
}

void UiSlider::setValue(float v) {
    // The bounds are sorted because `min` may be the larger one, and std::clamp needs them in
    // order.
    value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (UiImage* f = fill_.get()) f->setFillAmount(normalizedValue());
}

void UiSlider::setFill(UiImage* fill) {
    fill_ = fill;
    setValue(value_);
}

float UiSlider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void UiSlider::follow(const PointerEvent& e) {
    const auto* r = object().getComponent<UiRect>();
    if (!interactable_ || !r) return;
    Rect box = r->rect();
    // With a box at x 100 and width 200, a pointer at 150 gives 0.25, which is 2 in a range from 0
    // to 8.
    float t = box.width > 0 ? std::clamp((e.position.x - box.x) / box.width, 0.0f, 1.0f) : 0.0f;
    setValue(min_ + (max_ - min_) * t);
}

}  // namespace ef
