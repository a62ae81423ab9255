#pragma once
// Input scripts' UI events on the UI system. Key lines hold the on-screen
// controls they are shortcuts for, as keys do in a window.
#include "app/emberfrost/script_player.h"
#include "engine/sdl/control_shortcuts.h"

namespace ef {
class UiSystem;
}

namespace ef::app {

class UiScriptDriver final : public ScriptUi {
public:
    explicit UiScriptDriver(UiSystem& ui);
    void press(Object& control, int pointerId) override;
    void release(Object& control, int pointerId) override;
    bool typeText(Object& field, const std::string& text) override;
    void keyChanged(Key key, bool down) override { shortcuts_.keyChanged(key, down); }
    void frameStarted() override { shortcuts_.frameStarted(); }

private:
    UiSystem& ui_;
    ControlShortcuts shortcuts_{ControlShortcuts::levelControls(), ControlShortcuts::kFirstScriptPointerId};
};

}  // namespace ef::app
