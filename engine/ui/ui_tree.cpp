/*
 * Finds the canvases of a runtime and answers layout, hit and name queries over the object trees
 * below them. scan() has to run first, and again after objects change, because the other passes
 * walk the raw canvas pointers it stored. Layout goes in drawing order, parents before children
 * and low canvases before high ones; hit testing goes backwards, so what is drawn last is hit
 * first.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_math.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace ef {
namespace {

// A new component type that should not catch presses has to be listed here, or controlAround()
// takes its object for a control.
bool passive(const Component& c) {
    return componentCast<const UiRect>(&c) || componentCast<const UiImage>(&c) || componentCast<const UiText>(&c) ||
           componentCast<const UiCanvas>(&c) || componentCast<const UiLayoutGroup>(&c);
}

// Graphics that take pointers, and the toolkit's controls.
bool hitTarget(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* i = componentCast<const UiImage>(c.get()); i && i->hitTarget()) return true;
        if (const auto* t = componentCast<const UiText>(c.get()); t && t->hitTarget()) return true;
        if (componentCast<const UiButton>(c.get()) || componentCast<const UiSlider>(c.get()) ||
            componentCast<const UiInputField>(c.get()) || componentCast<const UiScrollView>(c.get()))
            return true;
    }
    return false;
}

}  // namespace

void UiTree::scan() {
    canvases_.clear();
    for (Object* root : runtime_.roots()) collect(*root);
    // Stable, so canvases of equal order keep the order in which the walk met them.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->order() < b->order(); });
}

void UiTree::collect(Object& object) {
    if (!object.live()) return;
    if (auto* c = object.getComponent<UiCanvas>(); c && c->enabled()) {
        canvases_.push_back(c);
        return;
    }
    for (Transform* t : object.transform().children()) collect(t->object());
}

void UiTree::layout() {
    forEach([this](Object& o) {
        auto* r = o.getComponent<UiRect>();
        if (r) r->resolveDrawing();
        if (auto* t = o.getComponent<UiText>(); r && measurer_ && t && t->enabled() && t->fitHeight()) {
            const Vec2 size = r->rectSize();
            const float height = t->measuredHeight(*measurer_, size.x);
            // Only the difference is added, since size() need not equal the resolved height: with
            // size().y 40, rectSize().y 100 and a text 130 high, the new size().y is 40 + 130 -
            // 100 = 70.
            if (height != size.y) r->setSize({r->size().x, r->size().y + height - size.y});
        }
        if (auto* g = o.getComponent<UiLayoutGroup>(); g && g->enabled()) g->layout();
        if (auto* s = o.getComponent<UiScrollView>(); s && s->enabled()) s->clampContent();
    });
}

bool UiTree::reactsToPointers(const Object& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& c) { return c->enabled() && !passive(*c); });
}

Object* UiTree::controlAround(Object& object) {
    for (Object* o = &object; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        if (o->layer() == Object::kUiLayer && reactsToPointers(*o)) return o;
        if (o->getComponent<UiCanvas>()) break;
    }
    return nullptr;
}

UiHit UiTree::hit(Vec2 point) const {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Object* found = hitIn((*it)->object(), canvasFrame(), point, nullptr);
        if (!found) continue;
        UiHit h;
        Object* control = controlAround(*found);
        h.target = control ? control : found;
        h.control = control != nullptr;
        // Searched apart from the control: a button inside a scroll view is the target, yet the
        // view is reported too so that the pointer can drag it.
        for (Object* o = found; o && !h.scroll; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
            if (auto* s = o->getComponent<UiScrollView>(); s && s->enabled()) h.scroll = s;
            if (o->getComponent<UiCanvas>()) break;
        }
        return h;
    }
    return {};
}

Object* UiTree::hitIn(Object& object, const UiFrame& parent, Vec2 point, const Rect* clip) const {
    if (!object.live()) return nullptr;
    const auto* rect = object.getComponent<UiRect>();
    const UiFrame frame = frameOf(object, parent);
    const Rect box = frame.screenRect();
    Rect inner;
    const Rect* childClip = clip;
    if (auto* s = object.getComponent<UiScrollView>(); s && s->enabled()) {
        // Nested scroll views narrow the clip to their overlap. It applies to the children; the
        // view itself is still tested against the clip it was given.
        inner = clip ? ui::intersect(*clip, box) : box;
        childClip = &inner;
    }
    const auto& children = object.transform().children();
    // Children come before the object and the last sibling first, the reverse of drawing. A child
    // can be hit outside its parent's box unless a scroll view clips it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Object* h = hitIn((*it)->object(), frame, point, childClip)) return h;
    bool inside = box.contains(point) && (!clip || clip->contains(point));
    // An object with neither a rectangle nor a canvas passes a frame on to its children but cannot
    // be hit itself.
    bool shaped = rect || object.getComponent<UiCanvas>();
    return shaped && inside && object.layer() == Object::kUiLayer && hitTarget(object) ? &object : nullptr;
}

Object* UiTree::find(std::string_view name) const {
    Object* found = nullptr;
    forEach([&](Object& o) {
        // forEach() cannot stop early, so the test on `found` keeps the first match.
        if (!found && o.layer() == Object::kUiLayer && o.name() == name) found = &o;
    });
    return found;
}

}  // namespace ef
