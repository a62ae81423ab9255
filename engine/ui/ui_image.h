#pragma once
// A picture filling its UiRect: a look (drawn stretched to the rectangle,
// tinted by `color`) or, without a look, a plain rectangle of `color`. The
// horizontal fill amount (0 to 1) shows only the left part of it (loading
// bars, slider fills). An image with `hitTarget` takes pointers; a colour with
// alpha 0 makes an invisible hit area.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/field_type.h"

namespace ef {

class UiImage : public Component {
public:
    static constexpr const char* kClassName = "UiImage";
    static void describe(ClassBuilder<UiImage>& c);

    const LookRef& look() const { return look_; }
    void setLook(LookRef look) { look_ = std::move(look); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to [0, 1]
    bool hitTarget() const { return hitTarget_; }
    void setHitTarget(bool on) { hitTarget_ = on; }

private:
    LookRef look_;
    Color color_;
    float fillAmount_ = 1;
    bool hitTarget_ = true;
};

}  // namespace ef
