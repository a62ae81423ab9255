/*
 * Forwards scripted presses, releases and typed text to the UI system, and connects the key
 * shortcuts to that same system once, at construction.
 */
#include "app/emberfrost/ui_script_driver.h"

#include "engine/ui/ui_system.h"

namespace ef::app {

UiScriptDriver::UiScriptDriver(UiSystem& ui) : ui_(ui) { shortcuts_.connect(ui_); }

void UiScriptDriver::press(Object& control, int pointerId) { ui_.pressObject(control, pointerId); }

void UiScriptDriver::release(Object& control, int pointerId) { ui_.releaseObject(control, pointerId); }

bool UiScriptDriver::typeText(Object& field, const std::string& text) { return ui_.enterText(field, text); }

}  // namespace ef::app
