/*
 * Walks each canvas of the tree from the root down and turns its objects into draw-list calls.
 * paint() stores its inputs in members that the recursive paintObject() and the image and text
 * helpers read, so those helpers work only while paint() runs. Frames and clip rectangles travel
 * down the recursion as arguments. The draw list holds the clip in force, so a helper that narrows
 * it puts the caller's clip back before it returns.
 */
#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/look_library.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_math.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tree.h"

namespace ef {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0.65f, 0.65f, 0.65f, 1};

// Held controls and pressed buttons darken their images; buttons that take no clicks fade.
Color controlTint(const Object& o, bool held) {
    const auto* b = o.getComponent<UiButton>();
    // Tested before `held`, so a button that takes no clicks stays faded even while a pointer
    // holds it.
    if (b && !b->interactable()) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (held || (b && b->pressed())) return kPressed;
    return kWhite;
}

}  // namespace

void UiPainter::paint(const UiTree& tree, DrawList& list, LookLibrary* looks, const UiInputField* caretField,
                      bool caretOn, const std::vector<ObjectId>& held) {
    list_ = &list;
    held_ = &held;
    looks_ = looks;
    // The caret's text is recognised by its address in paintText(); null matches no text, which
    // hides the caret.
    caretText_ = caretField && caretOn ? caretField->textView() : nullptr;
    for (UiCanvas* canvas : tree.canvases()) {
        list.setSortKey({DrawSpace::Screen, canvas->order(), 0});
        list.setTransform({});
        list.clearClip();
        paintObject(canvas->object(), canvasFrame(), nullptr);
    }
    list.clearClip();
    list_ = nullptr;
}

void UiPainter::paintObject(Object& object, const UiFrame& parent, const Rect* clip) {
    // Children are reached only from here, so an object that is not live hides its whole subtree.
    if (!object.live()) return;
    const UiFrame frame = frameOf(object, parent);
    const Rect box = frame.screenRect();
    if (object.getComponent<UiRect>() || object.getComponent<UiCanvas>()) {
        if (const auto* image = object.getComponent<UiImage>(); image && image->enabled()) paintImage(*image, box, clip);
        if (const auto* text = object.getComponent<UiText>(); text && text->enabled()) paintText(*text, frame);
    }
    Rect inner;
    const Rect* childClip = clip;
    // The view's own image and text are already painted under the outer clip; only its children
    // get the narrower one. Nested views intersect: an outer clip spanning x 0 to 100 and a box
    // spanning 50 to 200 leave 50 to 100.
    if (auto* s = object.getComponent<UiScrollView>(); s && s->enabled()) {
        inner = clip ? ui::intersect(*clip, box) : box;
        childClip = &inner;
        setClip(childClip);
    }
    for (Transform* t : object.transform().children()) paintObject(t->object(), frame, childClip);
    // The pointers differ only if this object narrowed the clip; siblings painted next need the
    // outer one.
    if (childClip != clip) setClip(clip);
}

void UiPainter::paintImage(const UiImage& image, const Rect& box, const Rect* clip) {
    // The fill grows from the left edge: a box 200 wide with fill amount 0.25 shows its left 50
    // pixels.
    Rect filled = box;
    filled.width *= image.fillAmount();
    if (filled.width <= 0 || filled.height <= 0) return;
    const bool held = std::find(held_->begin(), held_->end(), image.object().id()) != held_->end();
    const Color color = modulate(image.color(), controlTint(image.object(), held));
    if (!image.look() || !looks_) {
        list_->rect(filled, color);
        return;
    }
    const Look& look = looks_->get(image.look().path);
    const Vec2 size = look.size();
    if (size.x == 0 || size.y == 0) return;
    // A partly filled look is cut off by a clip, not squeezed, because the transform below still
    // uses the full box. Intersecting with `clip` keeps the fill inside the scroll view.
    Rect shown = clip ? ui::intersect(*clip, filled) : filled;
    if (image.fillAmount() < 1) setClip(&shown);
    list_->setTint(color);
    // Look units (centred, y up) stretched over the box (y down).
    const Vec2 c = box.center();
    // A 50×20 look in a 100×40 box gets the scales 2 and -2; the minus turns its y axis downwards.
    look.draw(*list_, Affine2{box.width / size.x, 0, 0, -box.height / size.y, c.x, c.y}, "");
    // Tint, transform and gradient stay set in the list, so they are reset here before the next
    // object draws.
    list_->setTint(kWhite);
    list_->setTransform({});
    list_->clearGradient();
    if (image.fillAmount() < 1) setClip(clip);
}

void UiPainter::paintText(const UiText& text, const UiFrame& frame) {
    const bool caret = &text == caretText_;
    if (text.text().empty() && !caret) return;
    const std::string* shown = &text.text();
    if (caret) {
        // The caret goes into a scratch copy, so the component's own text never contains it.
        scratch_.assign(text.text());
        scratch_ += '|';
        shown = &scratch_;
    }
    list_->text(*shown, text.style(frame.screenRect(), std::abs(frame.scale.y)));
}

void UiPainter::setClip(const Rect* clip) {
    if (clip) list_->setClip(*clip);
    else list_->clearClip();
}

}  // namespace ef
