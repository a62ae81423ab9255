/*
 * Runs a button's click handlers and counts the pointers held on it, so that it reads as pressed
 * until the last one is lifted.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/log.h"

namespace ef {

void UiButton::describe(ClassBuilder<UiButton>& c) {
    c.field("interactable", &UiButton::interactable_).field("onClick", &UiButton::bindings_);
}

bool UiButton::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // A binding without a target is logged but neither stops the others nor changes the result.
    for (const Binding& b : bindings_)
        if (!b.invoke()) log::warning("click of " + object().name() + ": " + b.method + " has no target", "ui");
    listeners_.invoke();
    return true;
}

void UiButton::onPointerDown(const PointerEvent&) { ++pressCount_; }

void UiButton::onPointerUp(const PointerEvent&) {
    // Disabling or pausing clears the count during a press, so a late pointer up must not take it
    // below zero.
    if (pressCount_ > 0) --pressCount_;
}

}  // namespace ef
