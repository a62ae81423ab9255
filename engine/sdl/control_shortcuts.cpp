/*
 * Turns key events into virtual pointer presses, keeping each accepted press in held_ until its
 * release. keyChanged starts and ends holds; frameStarted, meant to run once per frame, counts
 * their age and finishes releases that came too early. Keys press nothing until the hooks are set.
 */
#include "engine/sdl/control_shortcuts.h"

#include <algorithm>

#include "engine/ui/ui_system.h"

namespace ef {

std::vector<ControlShortcuts::Entry> ControlShortcuts::levelControls() {
    return {{Key::LeftArrow, "btnA"}, {Key::RightArrow, "btnD"}, {Key::UpArrow, "btnW"}, {Key::Tab, "btnSwap"}};
}

void ControlShortcuts::setHooks(PressHook press, ReleaseHook release) {
    press_ = std::move(press);
    release_ = std::move(release);
}

void ControlShortcuts::connect(UiSystem& ui) {
    setHooks([&ui](std::string_view control, int id) { return ui.pressUncoveredByName(control, id); },
             [&ui](int id) { ui.releasePointer(id); });
}

void ControlShortcuts::keyChanged(Key key, bool down) {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].key != key) continue;
        const int entry = static_cast<int>(i);
        auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.entry == entry; });
        if (down) {
            // A key pressed again while its release waits continues the same hold. A refused press
            // is not recorded, so no release follows it.
            if (held != held_.end()) held->keyUp = false;
            else if (press_ && press_(table_[i].control, firstPointerId_ + entry)) held_.push_back({entry});
        } else if (held != held_.end()) {
            held->keyUp = true;
            if (held->frames >= kMinHoldFrames) release(static_cast<std::size_t>(held - held_.begin()));
        }
    }
}

void ControlShortcuts::frameStarted() {
    // Runs backwards because release erases. A tap over before any frame counts 0, 1, 2 and is
    // released at the third start.
    for (std::size_t i = held_.size(); i-- > 0;) {
        if (held_[i].keyUp && held_[i].frames >= kMinHoldFrames) release(i);
        else ++held_[i].frames;
    }
}

void ControlShortcuts::releaseAll() {
    while (!held_.empty()) release(held_.size() - 1);
}

void ControlShortcuts::release(std::size_t heldIndex) {
    const int id = firstPointerId_ + held_[heldIndex].entry;
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(heldIndex));
    if (release_) release_(id);
}

}  // namespace ef
