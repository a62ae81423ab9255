#pragma once
// Draws the canvases of a UiTree into a DrawList in screen space: each canvas
// under the sort layer of its order, every object before its children and
// children in sibling order (the last sibling on top); images, then texts.
// Scroll views clip their children. Held controls (those the caller names)
// and pressed buttons are drawn darker.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_rect.h"

namespace ef {

class LookLibrary;
class UiImage;
class UiInputField;
class UiText;
class UiTree;

class UiPainter {
public:
    // `caretField`: the focused input field, whose text shows a caret when
    // `caretOn`; `held`: the press controls that pointers hold.
    void paint(const UiTree& tree, DrawList& list, LookLibrary* looks, const UiInputField* caretField, bool caretOn,
               const std::vector<ObjectId>& held);

private:
    void paintObject(Object& object, const UiFrame& parent, const Rect* clip);
    void paintImage(const UiImage& image, const Rect& box, const Rect* clip);
    void paintText(const UiText& text, const UiFrame& frame);
    void setClip(const Rect* clip);

    DrawList* list_ = nullptr;
    LookLibrary* looks_ = nullptr;
    const UiText* caretText_ = nullptr;
    const std::vector<ObjectId>* held_ = nullptr;
    std::string scratch_;
};

}  // namespace ef
