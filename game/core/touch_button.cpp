/*
 * Derives each frame's state from the press flag now and the one onLateFrame() kept; copying it
 * before onFrame() would turn every new press straight into Held.
 */
#include "game/core/touch_button.h"

namespace ef::game {

void touchButton::describe(ClassBuilder<touchButton>& c) {
    c.method("PressDown", &touchButton::PressDown).method("Release", &touchButton::Release);
}

void touchButton::onApplicationPause(bool paused) {
    // pressedLastFrame_ stays, so the next onFrame() can still report Released.
    if (paused) pressedDown_ = false;
}

void touchButton::onFrame() {
    if (pressedDown_) CurrentState = pressedLastFrame_ ? ButtonState::Held : ButtonState::PressedDown;
    else CurrentState = pressedLastFrame_ ? ButtonState::Released : ButtonState::None;
}

ButtonState stateOf(const Ref<touchButton>& button) {
    const touchButton* b = button.get();
    return b ? b->CurrentState : ButtonState::None;
}

}  // namespace ef::game
