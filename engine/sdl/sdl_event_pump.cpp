/*
 * Drains SDL's event queue and turns it into presses, releases, pointer moves and pauses on the
 * runtime's Input. pump() feeds each event to handle(), which passes it on by device. Keys and
 * buttons from several devices meet in keyHolders_ and buttonHolders_, one bit per source, and
 * Input hears only of the change between held by none and held by some. Window events drive one
 * pause flag, and entering a pause lets go of everything held. Mouse and touch positions go
 * through design() first.
 */
#include "engine/sdl/sdl_event_pump.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/sdl/control_shortcuts.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/ui_system.h"

namespace ef {
namespace {

constexpr int kMaxFingers = 99;               // pointer ids 1..99
constexpr float kStickPress = 0.5f;           // stick deflection that holds an arrow key
constexpr float kStickDeadZone = 0.2f;        // below this the axis reads 0

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F11: return Key::F11;
        default: break;
    }
    // Relies on Key::A to Key::Z being consecutive and in order, as SDLK_a to SDLK_z are: 'c' is 2
    // past 'a', so it becomes the key 2 after Key::A.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    return std::nullopt;
}

}  // namespace

SdlEventPump::SdlEventPump(Runtime& runtime, std::shared_ptr<SdlWindow> window)
    : runtime_(runtime), input_(runtime.input()), window_(std::move(window)) {}

SdlEventPump::~SdlEventPump() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void SdlEventPump::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // Runs after the queue is empty, so key changes from this batch reach the shortcuts first.
    if (shortcuts_) shortcuts_->frameStarted();
}

void SdlEventPump::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: runtime_.requestQuit(); break;
        case SDL_WINDOWEVENT: window(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: keyboard(e.key); break;
        case SDL_TEXTINPUT:
            if (ui_ && ui_->wantsTextInput()) ui_->typeText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches; without this check a finger would act as
            // pointer 0 as well as its own pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = design(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            input_.pointer(0, mouseDown_ ? PointerPhase::Down : PointerPhase::Up, mouse_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouse_ = design(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input_.pointer(0, PointerPhase::Move, mouse_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(c);
                log::info(std::string("input: controller ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"), "input");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                // For a removal, which is the joystick's instance id, while for an addition it is
                // a device index, so the two cannot be compared directly.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                SDL_GameControllerClose(c);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllerButton(e.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis); break;
        default: break;
    }
}

// Sets or clears one source's bit and leaves the others. With Keyboard (1) and Pad (2) both on an
// arrow the value is 3; letting go of the keyboard leaves 2, so the arrow stays pressed.
void SdlEventPump::hold(Key key, Source source, bool down) {
    std::uint8_t holders = keyHolders_[static_cast<int>(key)];
    setHolders(key, down ? holders | source : holders & ~source);
}

void SdlEventPump::holdButton(Button button, Source source, bool down) {
    std::uint8_t holders = buttonHolders_[static_cast<int>(button)];
    setHolders(button, down ? holders | source : holders & ~source);
}

// Compares held with not held, so 1 to 3 or 3 to 2 is stored silently and only 0 to non-zero or
// back reaches Input and the shortcuts. Setting 0 on a key nobody holds does nothing, which
// releaseEverything() relies on.
void SdlEventPump::setHolders(Key key, std::uint8_t holders) {
    std::uint8_t& current = keyHolders_[static_cast<int>(key)];
    bool changed = (current != 0) != (holders != 0);
    current = holders;
    if (!changed) return;
    if (holders) input_.pressKey(key);
    else input_.releaseKey(key);
    if (shortcuts_) shortcuts_->keyChanged(key, holders != 0);
}

void SdlEventPump::setHolders(Button button, std::uint8_t holders) {
    std::uint8_t& current = buttonHolders_[static_cast<int>(button)];
    bool changed = (current != 0) != (holders != 0);
    current = holders;
    if (!changed) return;
    if (holders) input_.pressButton(button);
    else input_.releaseButton(button);
}

void SdlEventPump::keyboard(const SDL_KeyboardEvent& e) {
    bool down = e.type == SDL_KEYDOWN;
    // Auto-repeat stops here, so holding F11 toggles full screen once.
    if (down && e.repeat) return;
    SDL_Keycode code = e.keysym.sym;
    if (code == SDLK_BACKSPACE) {
        if (down && ui_ && ui_->wantsTextInput()) ui_->eraseText();
        return;
    }
    // Ctrl and Alt exist only as buttons: they return before keyOf() and never reach the
    // shortcuts.
    if (code == SDLK_LCTRL) return holdButton(Button::Fire1, Keyboard, down);
    if (code == SDLK_LALT) return holdButton(Button::Fire2, Keyboard, down);
    std::optional<Key> key = keyOf(code);
    if (!key) return;
    // Letters typed into an input field are text, not game keys.
    if (*key >= Key::A && *key <= Key::Z && down && ui_ && ui_->wantsTextInput()) return;
    if (*key == Key::F11 && down && window_) window_->toggleFullscreen();
    if (*key == Key::Space) holdButton(Button::Jump, Keyboard, down);
    // A letter's key-up gets here even while a field takes text, so a letter pressed before the
    // field had the focus is still released.
    hold(*key, Keyboard, down);
}

void SdlEventPump::controllerButton(const SDL_ControllerButtonEvent& e) {
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: hold(Key::LeftArrow, Pad, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: hold(Key::RightArrow, Pad, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: hold(Key::UpArrow, Pad, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: hold(Key::DownArrow, Pad, down); break;
        case SDL_CONTROLLER_BUTTON_A:
            // South has its own bit so that releasing A does not drop Up while the d-pad still
            // holds it through Pad.
            hold(Key::UpArrow, South, down);
            holdButton(Button::Jump, South, down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: hold(Key::Escape, Pad, down); break;
        case SDL_CONTROLLER_BUTTON_START: hold(Key::Return, Pad, down); break;
        default: break;
    }
}

void SdlEventPump::controllerAxis(const SDL_ControllerAxisEvent& e) {
    // A raw 16384 becomes just over 0.5 and holds Right; 6000 becomes about 0.18, inside the dead
    // zone, so the axis reads 0.
    float v = static_cast<float>(e.value) / 32767.0f;
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        input_.setAxis("Horizontal", std::abs(v) < kStickDeadZone ? 0.0f : v);
        hold(Key::LeftArrow, Stick, v <= -kStickPress);
        hold(Key::RightArrow, Stick, v >= kStickPress);
    } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        hold(Key::DownArrow, Stick, v >= kStickPress);
    }
}

void SdlEventPump::window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: runtime_.requestQuit(); return;
        default: return;
    }
    updatePause();
}

void SdlEventPump::updatePause() {
    // Losing focus and then being minimised is one pause, and the resume waits until the window is
    // both restored and focused.
    bool pause = !focused_ || minimized_;
    if (pause == paused_) return;
    paused_ = pause;
    input_.applicationPause(pause);
    if (pause) releaseEverything();
}

// Nothing stays held across a pause: the releases of keys, buttons and fingers
// may never arrive while the window is away.
void SdlEventPump::releaseEverything() {
    if (shortcuts_) shortcuts_->releaseAll();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) setHolders(static_cast<Key>(k), 0);
    for (int b = 0; b < static_cast<int>(Button::Count); ++b) setHolders(static_cast<Button>(b), 0);
    input_.setAxis("Horizontal", 0);
    if (mouseDown_) input_.pointer(0, PointerPhase::Up, mouse_);
    mouseDown_ = false;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down) {
            // Cleared so that later motion or release of this finger finds no slot and is ignored
            // until it touches again.
            fingers_[i].down = false;
            input_.pointer(static_cast<int>(i) + 1, PointerPhase::Up, fingers_[i].last);
        }
}

void SdlEventPump::finger(const SDL_TouchFingerEvent& e) {
    // Finger coordinates run from 0 to 1 across the window. Without a window the design size is
    // used, so 0.5 still lands in the middle.
    int w = static_cast<int>(kDesignWidth), h = static_cast<int>(kDesignHeight);
    if (window_) SDL_GetWindowSize(window_->handle(), &w, &h);
    Vec2 pos = design(e.x * static_cast<float>(w), e.y * static_cast<float>(h));
    auto slot = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.down && f.id == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        if (slot != fingers_.end()) return;
        // Reuses the lowest free slot and never erases one, so ids stay put: with fingers on 1 and
        // 2, lifting 1 gives the next finger 1 while the other remains 2.
        slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; });
        if (slot == fingers_.end()) {
            if (fingers_.size() >= kMaxFingers) return;
            slot = fingers_.insert(fingers_.end(), Finger{});
        }
        *slot = {e.fingerId, true, pos};
        input_.pointer(static_cast<int>(slot - fingers_.begin()) + 1, PointerPhase::Down, pos);
        return;
    }
    if (slot == fingers_.end()) return;
    int id = static_cast<int>(slot - fingers_.begin()) + 1;
    slot->last = pos;
    if (e.type == SDL_FINGERUP) {
        slot->down = false;
        input_.pointer(id, PointerPhase::Up, pos);
    } else {
        input_.pointer(id, PointerPhase::Move, pos);
    }
}

Vec2 SdlEventPump::design(float windowX, float windowY) const {
    return window_ ? window_->toDesign({windowX, windowY}) : Vec2{windowX, windowY};
}

}  // namespace ef
