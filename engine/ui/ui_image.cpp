/*
 * Lists the image's fields for the class registry and limits a fill amount set from code, so that
 * 1.5 is stored as 1.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

namespace ef {

void UiImage::describe(ClassBuilder<UiImage>& c) {
    c.field("look", &UiImage::look_)
        .field("color", &UiImage::color_)
        .field("fillAmount", &UiImage::fillAmount_)
        .field("hitTarget", &UiImage::hitTarget_);
}

void UiImage::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace ef
