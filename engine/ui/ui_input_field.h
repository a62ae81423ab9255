#pragma once
// A one-line text entry. Pressing it gives it the keyboard focus; typed text
// (desktop keyboards, through UiSystem::typeText) is appended up to
// `characterLimit` characters (0: no limit). Return, or a press anywhere
// else, ends the edit: the scene's `onEndEdit` bindings, then the code
// listeners, receive the text. `textView` shows the text, `placeholder` is
// shown while it is empty.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/field_type.h"
#include "engine/ui/ui_listeners.h"
#include "engine/ui/ui_text.h"

namespace ef {

class UiInputField : public Component {
public:
    static constexpr const char* kClassName = "UiInputField";
    static void describe(ClassBuilder<UiInputField>& c);

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) without ending an edit.
    void setText(std::string text);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    UiText* textView() const { return textView_.get(); }
    void setTextView(UiText* view);
    void setPlaceholder(Object* placeholder);

    UiListeners<const std::string&>& onEndEdit() { return listeners_; }
    std::vector<Binding>& endEditBindings() { return bindings_; }

    // Editing, while focused.
    void type(std::string_view utf8);
    void erase();  // the last character
    void endEdit();

    void onStart() override { refresh(); }

private:
    void refresh();

    std::string text_;
    int characterLimit_ = 0;
    bool interactable_ = true;
    Ref<UiText> textView_;
    ObjectRef placeholder_;
    std::vector<Binding> bindings_;
    UiListeners<const std::string&> listeners_;
};

// Number of characters (code points) of a UTF-8 string.
std::size_t utf8Length(std::string_view s);

}  // namespace ef
