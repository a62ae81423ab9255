#pragma once
// Turns SDL events into the runtime's input between frames:
// - keyboard: arrows, Escape (the back key), Space (also "Jump"), Return, Tab,
//   letters, F11 (also toggles full screen); left Ctrl "Fire1", left Alt "Fire2";
// - mouse button 0 as pointer 0, touch fingers as pointers 1..99, in design pixels;
// - game controllers: d-pad and left stick act as the arrow keys (the stick also
//   sets the "Horizontal" axis), the south button as Up and "Jump", Back or B as Escape;
// - focus loss or minimising reports an application pause, regaining it the resume;
// - closing the window asks the runtime to quit;
// - text typed while a UI input field has the focus goes to that field.
// Keys also drive the control shortcuts.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/input.h"

namespace ef {

class ControlShortcuts;
class Runtime;
class SdlWindow;
class UiSystem;

class SdlEventPump {
public:
    // `window` converts mouse and touch positions (null: window = design pixels).
    SdlEventPump(Runtime& runtime, std::shared_ptr<SdlWindow> window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    void setShortcuts(ControlShortcuts* shortcuts) { shortcuts_ = shortcuts; }
    void setUi(UiSystem* ui) { ui_ = ui; }

    // Handles every waiting event; call once before each frame.
    void pump();
    // Handles one event (exposed so tests can push synthetic events).
    void handle(const SDL_Event& e);

private:
    // Who holds a key: several devices may hold the same one.
    enum Source : std::uint8_t { Keyboard = 1, Pad = 2, Stick = 4, South = 8 };

    void hold(Key key, Source source, bool down);
    void holdButton(Button button, Source source, bool down);
    void setHolders(Key key, std::uint8_t holders);
    void setHolders(Button button, std::uint8_t holders);
    void releaseEverything();
    void keyboard(const SDL_KeyboardEvent& e);
    void controllerButton(const SDL_ControllerButtonEvent& e);
    void controllerAxis(const SDL_ControllerAxisEvent& e);
    void window(const SDL_WindowEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    Vec2 design(float windowX, float windowY) const;
    void updatePause();

    Runtime& runtime_;
    Input& input_;
    std::shared_ptr<SdlWindow> window_;
    ControlShortcuts* shortcuts_ = nullptr;
    UiSystem* ui_ = nullptr;
    std::array<std::uint8_t, static_cast<int>(Key::Count)> keyHolders_{};
    std::array<std::uint8_t, static_cast<int>(Button::Count)> buttonHolders_{};
    std::vector<SDL_GameController*> controllers_;
    struct Finger {
        SDL_FingerID id = 0;
        bool down = false;
        Vec2 last;
    };
    std::vector<Finger> fingers_;  // slot i: pointer id i + 1
    bool focused_ = true, minimized_ = false, paused_ = false;
    bool mouseDown_ = false;
    Vec2 mouse_;
};

}  // namespace ef
