#pragma once
// The live user interfaces of a runtime: the active canvases in drawing order,
// layout, hit tests and searches over their subtrees.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/rect.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

namespace ef {

class Runtime;
class TextMeasurer;
class UiScrollView;

// What a pointer at a point lands on.
struct UiHit {
    Object* target = nullptr;         // the control, or a passive graphic that blocks the pointer
    bool control = false;             // `target` has a component that may react to pointers
    UiScrollView* scroll = nullptr;   // the innermost scroll view around the hit, if any
};

class UiTree {
public:
    explicit UiTree(Runtime& runtime) : runtime_(runtime) {}

    // Measures texts that fit their height (none without a measurer).
    void setTextMeasurer(const TextMeasurer* measurer) { measurer_ = measurer; }

    // Collects the active canvases, lowest order first (a canvas inside another
    // one is part of the outer one).
    void scan();
    const std::vector<UiCanvas*>& canvases() const { return canvases_; }

    // Applies scene drawings, lays out groups and keeps scroll contents in range.
    void layout();
    UiHit hit(Vec2 point) const;
    // The first live object called `name` on the UI layer under a canvas.
    Object* find(std::string_view name) const;
    // Calls `visit` for every live object under the canvases, in drawing order.
    template <class F>
    void forEach(F&& visit) const {
        for (UiCanvas* c : canvases_) visitTree(c->object(), visit);
    }

    // Whether a component reacts to pointers (anything but rectangles,
    // graphics, canvases and layout groups).
    static bool reactsToPointers(const Object& object);
    // The nearest ancestor (or the object itself) under the same canvas that
    // reacts to pointers, or null.
    static Object* controlAround(Object& object);

private:
    void collect(Object& object);
    Object* hitIn(Object& object, const UiFrame& parent, Vec2 point, const Rect* clip) const;
    template <class F>
    static void visitTree(Object& o, F& visit);

    Runtime& runtime_;
    std::vector<UiCanvas*> canvases_;
    const TextMeasurer* measurer_ = nullptr;
};

template <class F>
void UiTree::visitTree(Object& o, F& visit) {
    if (!o.live()) return;
    visit(o);
    for (Transform* t : o.transform().children()) visitTree(t->object(), visit);
}

}  // namespace ef
