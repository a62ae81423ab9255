#pragma once
// An on-screen control that turns pointer presses into a per-frame state which
// readers poll in their own frame pass.
#include "engine/core/component.h"
#include "game/core/button_state.h"

namespace ef::game {

class touchButton : public Component {
public:
    static constexpr const char* kClassName = "touchButton";
    static void describe(ClassBuilder<touchButton>& c);

    ButtonState CurrentState = ButtonState::None;

    void PressDown() { pressedDown_ = true; }
    void Release() { pressedDown_ = false; }

    void onPointerDown(const PointerEvent&) override { PressDown(); }
    void onPointerUp(const PointerEvent&) override { Release(); }
    // No button stays pressed across a pause of the application.
    void onApplicationPause(bool paused) override;
    void onFrame() override;
    void onLateFrame() override { pressedLastFrame_ = pressedDown_; }

    // Left and right count as down from the first frame of a press.
    bool down() const { return CurrentState == ButtonState::PressedDown || CurrentState == ButtonState::Held; }

private:
    bool pressedDown_ = false;
    bool pressedLastFrame_ = false;
};

// The state of an optional button: None when the scene gave none.
ButtonState stateOf(const Ref<touchButton>& button);

}  // namespace ef::game
