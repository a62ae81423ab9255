#pragma once
// A clickable control. A click (pointer down and up on the button, or Return
// while it is selected) runs the scene's `onClick` bindings, then the
// listeners added in code:
//
//   button->onClick().add(*this, &AgreementForm::OnClickOk);     // on enable
//   button->onClick().remove(*this, &AgreementForm::OnClickOk);  // on disable
//   button->onClick().add(*this, [this] { join(label->text()); });
//   button->onClick().removeAll();  // code listeners only; scene bindings stay
//
// A button that is not interactable, or not active, ignores clicks.
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/field_type.h"
#include "engine/ui/ui_listeners.h"

namespace ef {

class UiButton : public Component {
public:
    static constexpr const char* kClassName = "UiButton";
    static void describe(ClassBuilder<UiButton>& c);

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // True between a pointer's down and up on the button.
    bool pressed() const { return pressCount_ > 0; }

    UiListeners<>& onClick() { return listeners_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& bindings() { return bindings_; }

    // Runs the click; false when the button ignores it.
    bool click();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisabled() override { pressCount_ = 0; }
    void onApplicationPause(bool paused) override {
        if (paused) pressCount_ = 0;
    }

private:
    bool interactable_ = true;
    std::vector<Binding> bindings_;
    UiListeners<> listeners_;
    int pressCount_ = 0;
};

}  // namespace ef
