#pragma once
// The root of a user interface: its subtree is laid out on the design canvas
// (kDesignWidth × kDesignHeight design pixels, letterboxed to the window by the
// backend), drawn in screen space over the world and hit by pointers. Canvases
// with a higher `order` are drawn above and hit before lower ones; equal orders
// keep the order of the object tree.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"

namespace ef {

class UiCanvas : public Component {
public:
    static constexpr const char* kClassName = "UiCanvas";
    static void describe(ClassBuilder<UiCanvas>& c) { c.field("order", &UiCanvas::order_); }

    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

private:
    int order_ = 0;
};

}  // namespace ef
