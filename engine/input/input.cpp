/*
 * Gathers key, button, axis and pointer input as it is fed and gives the queries a stable picture
 * for one frame. Feeding calls write to pending arrays and lists, which beginFrame() copies or
 * swaps into the ones the queries read. The axis override and the list of held pointers are
 * outside this double buffering and change at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace ef {
namespace {
// Indexed by the value of Key, so the order must match the enum; the assertion below catches a
// wrong count but not a wrong order.
constexpr const char* kKeyNames[] = {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape", "Space",
                                     "Return",    "Tab",        "F11",     "A", "B", "C", "D", "E", "F", "G",
                                     "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
                                     "W", "X", "Y", "Z"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // Letters work in either case by their distance from 'A': "c" gives Key::A + 2, which is
    // Key::C. This needs A to Z to be consecutive in the enum.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(static_cast<int>(Key::A) + (std::toupper(static_cast<unsigned char>(name[0])) - 'A'));
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

std::optional<Button> buttonFromName(std::string_view name) {
    if (name == "Jump") return Button::Jump;
    if (name == "Fire1") return Button::Fire1;
    if (name == "Fire2") return Button::Fire2;
    return std::nullopt;
}

const char* buttonName(Button button) {
    switch (button) {
        case Button::Jump: return "Jump";
        case Button::Fire1: return "Fire1";
        case Button::Fire2: return "Fire2";
        case Button::Count: break;
    }
    return "Jump";
}

bool Input::anyKeyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

float Input::axis(std::string_view name) const {
    if (name != "Horizontal") return 0;
    // A nonzero override wins over the keys; at 0 the keys decide, and left and right held
    // together cancel out.
    if (horizontalOverride_ != 0) return horizontalOverride_;
    float v = 0;
    if (key(Key::LeftArrow) || key(Key::A)) v -= 1;
    if (key(Key::RightArrow) || key(Key::D)) v += 1;
    return v;
}

std::optional<Vec2> Input::primaryPointer() const {
    for (const auto& p : held_pointers_)
        if (p.primary) return p.position;
    return std::nullopt;
}

void Input::pressKey(Key k) {
    if (observer_) observer_->onKey(k, true);
    // The down edge is set just on the change from released to held, so key repeats add none. A
    // press and release between two frames leaves both edges set with held false, so a short tap
    // is still seen.
    if (!pendingHeld_[index(k)]) pendingDown_[index(k)] = true;
    pendingHeld_[index(k)] = true;
}

void Input::releaseKey(Key k) {
    if (observer_) observer_->onKey(k, false);
    if (pendingHeld_[index(k)]) pendingUp_[index(k)] = true;
    pendingHeld_[index(k)] = false;
}

void Input::setAxis(std::string_view name, float value) {
    if (observer_) observer_->onAxis(name, value);
    if (name == "Horizontal") horizontalOverride_ = std::clamp(value, -1.0f, 1.0f);
}

void Input::pressButton(Button b) {
    if (observer_) observer_->onButton(b, true);
    auto i = static_cast<int>(b);
    if (!pendingButtonHeld_[i]) pendingButtonDown_[i] = true;
    pendingButtonHeld_[i] = true;
}

void Input::releaseButton(Button b) {
    if (observer_) observer_->onButton(b, false);
    auto i = static_cast<int>(b);
    if (pendingButtonHeld_[i]) pendingButtonUp_[i] = true;
    pendingButtonHeld_[i] = false;
}

void Input::pointer(int id, PointerPhase phase, Vec2 position) {
    PointerEvent e{id, phase, position, false};
    auto held = std::find_if(held_pointers_.begin(), held_pointers_.end(), [&](const PointerEvent& p) { return p.pointerId == id; });
    switch (phase) {
        case PointerPhase::Down:
            if (held != held_pointers_.end()) return;  // already down
            // A pointer that goes down while there is no primary becomes the primary. When it
            // lifts, other held pointers are not promoted; the next new Down takes the role.
            e.primary = primaryId_ < 0;
            if (e.primary) primaryId_ = id;
            held_pointers_.push_back(e);
            break;
        case PointerPhase::Move:
            if (held == held_pointers_.end()) return;
            held->position = position;
            e.primary = held->primary;
            break;
        case PointerPhase::Up:
            if (held == held_pointers_.end()) return;
            e.primary = held->primary;
            if (e.primary) primaryId_ = -1;
            held_pointers_.erase(held);
            break;
    }
    pendingEvents_.push_back(e);
    if (observer_) observer_->onPointer(e);
}

void Input::beginFrame() {
    held_ = pendingHeld_;
    down_ = pendingDown_;
    up_ = pendingUp_;
    // Edges last one frame, while pendingHeld_ is kept so that a held key stays held.
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    buttonHeld_ = pendingButtonHeld_;
    buttonDown_ = pendingButtonDown_;
    buttonUp_ = pendingButtonUp_;
    pendingButtonDown_.fill(false);
    pendingButtonUp_.fill(false);
    // The swap brings back the previous frame's list, which is cleared so that its events are not
    // delivered again.
    frameEvents_.swap(pendingEvents_);
    pendingEvents_.clear();
    framePause_.swap(pauseEvents_);
    pauseEvents_.clear();
}

}  // namespace ef
