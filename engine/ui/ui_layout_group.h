#pragma once
// Arranges the active children that have a UiRect one after another, in
// sibling order, down (Vertical) or across (Horizontal) the group's rectangle:
// `spacing` between children, the padding inside the edges, and the block of
// children placed by `childAlignment` in the space left over. With
// `fillWidth` / `fillHeight` the group sets the children's size on that axis:
// across the axis a child takes the whole inner size, along it the children
// share the inner length equally. Otherwise children keep their size.
// Children are placed by their fields (anchors and pivot kept), so code that
// reads their rectangles sees the layout. The user-interface system lays out
// every active group before pointers are hit and before drawing.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/ui/ui_enums.h"

namespace ef {

class UiLayoutGroup : public Component {
public:
    static constexpr const char* kClassName = "UiLayoutGroup";
    static void describe(ClassBuilder<UiLayoutGroup>& c);

    UiAxis axis() const { return axis_; }
    void setAxis(UiAxis a) { axis_ = a; }
    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    // Padding: left, top, right, bottom.
    void setPadding(float left, float top, float right, float bottom);
    UiAlign childAlignment() const { return childAlignment_; }
    void setChildAlignment(UiAlign a) { childAlignment_ = a; }
    void setFill(bool width, bool height);

    // Places the children now.
    void layout();

private:
    UiAxis axis_ = UiAxis::Vertical;
    float spacing_ = 0;
    float paddingLeft_ = 0, paddingTop_ = 0, paddingRight_ = 0, paddingBottom_ = 0;
    UiAlign childAlignment_ = UiAlign::TopLeft;
    bool fillWidth_ = false;
    bool fillHeight_ = false;
};

}  // namespace ef
