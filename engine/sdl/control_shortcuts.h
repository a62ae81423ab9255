#pragma once
// Keys that hold named on-screen controls with a virtual pointer while they
// are held, so whatever follows a finger on a control (the level camera, the
// buttons' states) also follows a keyboard or controller player. Each entry
// has its own pointer id (from 100 up, above the device pointers).
//
// A press lasts at least kMinHoldFrames frames, so a tap shorter than a frame
// still reaches controls that act from the second frame of a press: a key
// released earlier lets go of its control only before the frame after that.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace ef {

class UiSystem;

class ControlShortcuts {
public:
    struct Entry {
        Key key;
        std::string control;  // object name of the control
    };
    // Presses the named control with a pointer id; false when there is no such control.
    using PressHook = std::function<bool(std::string_view control, int pointerId)>;
    // Releases the pointer id.
    using ReleaseHook = std::function<void(int pointerId)>;

    static constexpr int kFirstPointerId = 100;
    static constexpr int kFirstScriptPointerId = 200;
    static constexpr int kMinHoldFrames = 2;

    // The level controls: arrows hold left, right and jump; Tab holds swap.
    static std::vector<Entry> levelControls();

    explicit ControlShortcuts(std::vector<Entry> table = levelControls(), int firstPointerId = kFirstPointerId)
        : table_(std::move(table)), firstPointerId_(firstPointerId) {}
    const std::vector<Entry>& table() const { return table_; }

    void setHooks(PressHook press, ReleaseHook release);
    // Presses through UiSystem::pressByName and releases through UiSystem::releasePointer.
    void connect(UiSystem& ui);

    // A key went down or up (from any device).
    void keyChanged(Key key, bool down);
    // The events before a frame are in: lets go of taps held long enough.
    void frameStarted();
    // Lets go of every control at once (the application pauses).
    void releaseAll();

private:
    struct Held {
        int entry;           // index into table_
        int frames = 0;      // frames begun since the press
        bool keyUp = false;  // the key is up; the control waits for its last frame
    };
    void release(std::size_t heldIndex);

    std::vector<Entry> table_;
    int firstPointerId_;
    std::vector<Held> held_;
    PressHook press_;
    ReleaseHook release_;
};

}  // namespace ef
