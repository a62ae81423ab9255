#pragma once
// A value between `min` and `max` shown by the fill amount of the `fill`
// image (usually a child spanning the slider). An interactable slider follows
// the pointer that presses it, from its rectangle's left edge (min) to its
// right edge (max).
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui_image.h"

namespace ef {

class UiSlider : public Component {
public:
    static constexpr const char* kClassName = "UiSlider";
    static void describe(ClassBuilder<UiSlider>& c);

    float min() const { return min_; }
    float max() const { return max_; }
    void setRange(float min, float max);
    float value() const { return value_; }
    void setValue(float v);  // clamped to the range
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    UiImage* fill() const { return fill_.get(); }
    void setFill(UiImage* fill);

    void onStart() override { setValue(value_); }
    void onPointerDown(const PointerEvent& e) override { follow(e); }
    // Sets the value from a pointer position (design pixels).
    void follow(const PointerEvent& e);

private:
    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool interactable_ = true;
    Ref<UiImage> fill_;
};

}  // namespace ef
