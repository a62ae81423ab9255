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
    setHooks([&ui](std::string_view control, int id) { return ui.pressByName(control, id); },
             [&ui](int id) { ui.releasePointer(id); });
}

void ControlShortcuts::keyChanged(Key key, bool down) {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (table_[i].key != key) continue;
        int id = firstPointerId_ + static_cast<int>(i);
        auto held = std::find(held_.begin(), held_.end(), static_cast<int>(i));
        if (down && held == held_.end() && press_ && press_(table_[i].control, id)) {
            held_.push_back(static_cast<int>(i));
        } else if (!down && held != held_.end()) {
            held_.erase(held);
            if (release_) release_(id);
        }
    }
}

}  // namespace ef
