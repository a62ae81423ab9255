#pragma once
// Keys, named axis and buttons, pointers and the application's pause
// notification for the current frame. Backends (SDL, input scripts) feed events
// between frames; the runtime calls beginFrame() at the start of each frame.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ef {

enum class Key {
    LeftArrow, RightArrow, UpArrow, DownArrow, Escape, Space, Return, Tab, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Count
};
std::optional<Key> keyFromName(std::string_view name);  // "LeftArrow", "Space", "a" / "A"
const char* keyName(Key key);

enum class Button { Jump, Fire1, Fire2, Count };
std::optional<Button> buttonFromName(std::string_view name);
const char* buttonName(Button button);

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;      // design pixels, origin top left
    bool primary = false;
};

// Sees every event fed to the input (recording).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onKey(Key key, bool down) = 0;
    virtual void onPointer(const PointerEvent& e) = 0;
    virtual void onAxis(std::string_view name, float value) = 0;
    virtual void onButton(Button button, bool down) = 0;
};

class Input {
public:
    void setObserver(InputObserver* observer) { observer_ = observer; }

    // Queries for this frame.
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    bool anyKeyDown() const;
    float axis(std::string_view name) const;  // "Horizontal", in [-1, 1]
    bool button(Button b) const { return buttonHeld_[static_cast<int>(b)]; }
    bool buttonDown(Button b) const { return buttonDown_[static_cast<int>(b)]; }
    bool buttonUp(Button b) const { return buttonUp_[static_cast<int>(b)]; }
    // Pointer events that arrived since the previous frame, in order.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    // Pointers held now (id and last position).
    const std::vector<PointerEvent>& heldPointers() const { return held_pointers_; }
    std::optional<Vec2> primaryPointer() const;

    // Feeding, between frames.
    void pressKey(Key k);
    void releaseKey(Key k);
    void setAxis(std::string_view name, float value);  // overrides the keys until set back to 0
    void pressButton(Button b);
    void releaseButton(Button b);
    void pointer(int id, PointerPhase phase, Vec2 position);
    void applicationPause(bool paused) { pauseEvents_.push_back(paused); }

    // Start of a frame: events fed since the last frame become this frame's state.
    void beginFrame();
    // Pause notifications of this frame, delivered by the runtime.
    const std::vector<bool>& pauseEvents() const { return framePause_; }

private:
    static int index(Key k) { return static_cast<int>(k); }
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kButtons = static_cast<int>(Button::Count);

    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kKeys> pendingHeld_{}, pendingDown_{}, pendingUp_{};
    std::array<bool, kButtons> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    std::array<bool, kButtons> pendingButtonHeld_{}, pendingButtonDown_{}, pendingButtonUp_{};
    float horizontalOverride_ = 0;
    std::vector<PointerEvent> pendingEvents_, frameEvents_, held_pointers_;
    int primaryId_ = -1;
    std::vector<bool> pauseEvents_, framePause_;
    InputObserver* observer_ = nullptr;
};

}  // namespace ef
