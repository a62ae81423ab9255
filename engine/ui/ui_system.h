#pragma once
// The user-interface module: lays out the canvases, dispatches the frame's
// pointer events to controls, keeps the selected object, moves the keyboard
// focus between buttons and draws the canvases (as a draw source of the
// RenderSystem, over the world).
//
// Pointers (processInput, after input and before the frame's hooks). Every
// pointer is dispatched on its own, so several controls can be held at once.
// A pointer's down goes to the topmost control under it: the last hit target
// in drawing order (an image or text with hitTarget, or a button, slider,
// input field or scroll view, on the UI layer under an active canvas) or the
// nearest ancestor of it that has a component besides rectangles, graphics and
// layout groups. Every component of that control gets onPointerDown; the
// pointer's up goes to the same control (onPointerUp), wherever the pointer
// is. Down and up on the same control click its UiButton. A press on a
// graphic without a control blocks what lies below it. An application pause
// ends every press without an up or a click (components get the pause).
//
// Selection. The pressed control becomes the selected object and stays
// selected while held; when it is released while another control is held,
// that one (the latest pressed) becomes selected. A press that meets no
// control while none is held clears the selection. Deactivated or destroyed
// objects are never selected. With no pointer holding a control, the arrow
// keys move the selection to the nearest interactable button in that
// direction, and Return clicks the selected button; both leave alone buttons
// that something (a pop-up) covers.
//
// Scripts and keyboard shortcuts hold a control with a pointer of their own
// (a virtual pointer): it goes through the runtime's input like a finger at
// the control's centre, so it is the primary pointer when no other pointer is
// down, and a script's reaches the named control even when something covers it;
// a shortcut's does not. Use pointer ids that no device uses.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/render/draw_source.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_tree.h"

namespace ef {

class Runtime;
class UiInputField;

class UiSystem final : public System, public DrawSource {
public:
    explicit UiSystem(Runtime& runtime);

    void processInput() override;
    void submit(DrawList& list) override;

    // The selected object (null when none).
    Object* selectedObject() const;
    void setSelectedObject(Object* object);

    // The control (or blocking graphic) under a point in design pixels.
    Object* objectAt(Vec2 point);
    // Whether the press of a held pointer landed on the user interface (a
    // control or a graphic that blocks what lies below, such as a pop-up).
    bool pressTaken(int pointerId) const;
    // The first active object called `name` on the UI layer under a canvas.
    Object* findControl(std::string_view name);

    // Virtual pointers. Press and release take effect in the next frame's
    // input pass, in the order they were made.
    void pressObject(Object& control, int pointerId);
    void releaseObject(Object& control, int pointerId);
    void clickObject(Object& control, int pointerId);  // press and release
    // Holds the control called `name`; false (nothing pressed) when there is none.
    bool pressByName(std::string_view name, int pointerId);
    // As pressByName, as a finger would: false also while something (a pop-up) covers it.
    bool pressUncoveredByName(std::string_view name, int pointerId);
    // Releases a pointer held by a script or shortcut; false when it is not held.
    bool releasePointer(int pointerId);

    // Scripts: replaces the text of an input field and ends its edit, in the
    // next input pass; false (nothing done) when `field` has no input field.
    bool enterText(Object& field, std::string text);

    // Keyboard text for the focused input field (desktop text input events).
    void typeText(std::string_view utf8);
    void eraseText();  // Backspace
    // Whether an input field has the focus (the backend may show a keyboard).
    bool wantsTextInput() const { return focusedField() != nullptr; }
    UiInputField* focusedField() const;

private:
    struct PointerState {
        int id = 0;
        ObjectId target;
        bool control = false;
        bool isVirtual = false;
        ObjectId scroll;  // the scroll view the pointer may drag
        Vec2 start, last;
        bool dragging = false;
    };
    struct VirtualPress {
        int id;
        ObjectId object;
    };
    struct Entry {
        ObjectId field;
        std::string text;
    };

    void registerAsDrawSource();
    void refresh();
    void dispatch(Object& target, const PointerEvent& e);
    void pointerDown(const PointerEvent& e);
    void pointerMove(const PointerEvent& e);
    void pointerUp(const PointerEvent& e);
    void select(Object* object);
    void focus(Object* object);
    void applyTyping();
    void applyEntries();
    void navigate();
    void handleReturn();
    bool controlHeld() const;
    bool uncovered(Object& control);  // nothing lies over its centre
    PointerState* pointer(int id);
    bool forgetVirtual(int pointerId);  // false when the pointer is not a held virtual one
    Vec2 centreOf(Object& object) const;

    Runtime& runtime_;
    UiTree tree_;
    UiPainter painter_;
    bool registered_ = false;
    std::vector<PointerState> pointers_;  // in press order
    std::vector<VirtualPress> virtualPresses_;
    std::vector<int> virtualHeld_;  // virtual pointers pressed and not yet released
    std::vector<ObjectId> heldControls_;  // drawn pressed
    ObjectId selected_;
    ObjectId focused_;
    std::vector<Entry> entries_;
    std::string typing_;  // queued text; '\b' erases a character
    bool dirty_ = true;   // the trees may have changed since the last scan
};

}  // namespace ef
