#pragma once
// Input scripts' UI events on the UI system.
#include "app/emberfrost/script_player.h"

namespace ef {
class UiSystem;
}

namespace ef::app {

class UiScriptDriver final : public ScriptUi {
public:
    explicit UiScriptDriver(UiSystem& ui) : ui_(ui) {}
    void press(Object& control, int pointerId) override;
    void release(Object& control, int pointerId) override;
    bool typeText(Object& field, const std::string& text) override;

private:
    UiSystem& ui_;
};

}  // namespace ef::app
