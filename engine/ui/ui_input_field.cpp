/*
 * Keeps the text of a one-line entry as UTF-8 and edits it by whole code points, so that a cut or
 * an erase does not split one. type() and setCharacterLimit() go through setText(), which applies
 * the limit, and edits end in refresh(), which updates the text view and the placeholder.
 * endEdit() leaves the text alone and reports it, first to the scene bindings and then to the code
 * listeners.
 */
#include "engine/ui/ui_input_field.h"

#include "engine/core/log.h"

namespace ef {
namespace {

// In UTF-8 a byte of the form 10xxxxxx continues a character; any other byte starts one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `count` characters of `s`.
std::size_t prefixBytes(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size(); ++n) {
        // For "aé", which is 3 bytes, a count of 1 gives 1, while a count of 2 or more gives 3, so
        // a short text stays whole.
        if (n == count) break;
        ++i;
        while (i < s.size() && continuation(s[i])) ++i;
    }
    return i;
}

}  // namespace

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += !continuation(c);
    return n;
}

void UiInputField::describe(ClassBuilder<UiInputField>& c) {
    c.field("text", &UiInputField::text_)
        .field("characterLimit", &UiInputField::characterLimit_)
        .field("interactable", &UiInputField::interactable_)
        .field("textView", &UiInputField::textView_)
        .field("placeholder", &UiInputField::placeholder_)
        .field("onEndEdit", &UiInputField::bindings_);
}

void UiInputField::setText(std::string text) {
    if (characterLimit_ > 0) text.resize(prefixBytes(text, static_cast<std::size_t>(characterLimit_)));
    text_ = std::move(text);
    refresh();
}

void UiInputField::setTextView(UiText* view) {
    textView_ = view;
    refresh();
}

void UiInputField::setPlaceholder(Object* placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void UiInputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Passes the present text through setText() again, so a lowered limit cuts it at once; raising
    // the limit later does not bring the cut part back.
    setText(std::move(text_));
}

void UiInputField::type(std::string_view utf8) {
    if (!interactable_) return;
    setText(text_ + std::string(utf8));
}

void UiInputField::erase() {
    if (!interactable_ || text_.empty()) return;
    // Steps back from the last byte to the one that starts the character, so a final "é" loses
    // both its bytes.
    std::size_t end = text_.size() - 1;
    while (end > 0 && continuation(text_[end])) --end;
    text_.resize(end);
    refresh();
}

void UiInputField::endEdit() {
    const std::string text = text_;  // handlers may change the field
    for (const Binding& b : bindings_)
        if (!b.invokeWith(MethodArg{text}))
            log::warning("end of edit of " + object().name() + ": " + b.method + " has no target", "ui");
    listeners_.invoke(text);
}

void UiInputField::refresh() {
    if (UiText* view = textView_.get()) view->setText(text_);
    if (Object* p = placeholder_.get()) p->setActive(text_.empty());
}

}  // namespace ef
