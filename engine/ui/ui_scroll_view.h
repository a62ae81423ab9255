#pragma once
// A viewport that shows part of a larger `content` rectangle (a child whose
// size code sets, e.g. from the number of rows). Dragging a pointer inside the
// viewport moves the content along the enabled axes, kept so that it covers
// the viewport where it can; a drag cancels the click of the control it
// started on. Children are clipped to the viewport.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace ef {

class UiScrollView : public Component {
public:
    static constexpr const char* kClassName = "UiScrollView";
    static void describe(ClassBuilder<UiScrollView>& c);

    // Pointer travel (design pixels) after which a press becomes a drag.
    static constexpr float kDragThreshold = 8;

    UiRect* content() const { return content_.get(); }
    void setContent(UiRect* content) { content_ = content; }
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void setAxes(bool horizontal, bool vertical);

    // Moves the content by `delta` screen pixels along the enabled axes, then
    // keeps it inside the limits.
    void scrollBy(Vec2 delta);
    // Keeps the content inside the limits (after its size changed).
    void clampContent();

private:
    Ref<UiRect> content_;
    bool horizontal_ = false;
    bool vertical_ = true;
};

}  // namespace ef
