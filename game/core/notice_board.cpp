/*
 * Builds a hidden notice panel once, then switches it on and off as text keys pass through a
 * queue. show() appends a key, showNext() moves the front one into shown_, and close() empties
 * shown_ before asking for the next. The panel is active exactly when showNext() last left shown_
 * non-empty. Each frame the board also polls the progress store and queues its own notices through
 * show().
 */
#include "game/core/notice_board.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace ef::game {
namespace {

constexpr int kCanvasOrder = 900;  // above the scenes' user interface, below the framework's panels
constexpr Color kBackdrop{0, 0, 0, 0.7f};
constexpr Color kTextColor{1, 0.96f, 0.88f, 1};
constexpr const char* kPanelLook = "looks/menu-panel.json";
constexpr const char* kButtonLook = "looks/button.json";

Object& uiObject(Runtime& runtime, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = runtime.createObject(name, &parent);
    o.setLayer(Object::kUiLayer);
    auto* rect = o.addComponent<UiRect>();
    rect->setAnchors(anchor, anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setPosition(position);
    rect->setSize(size);
    return o;
}

UiText& label(Object& o, float size) {
    auto* text = o.addComponent<UiText>();
    text->setFontSize(size);
    text->setColor(kTextColor);
    text->setAlignment(UiAlign::Center);
    text->setWrap(true);
    return *text;
}

}  // namespace

NoticeBoard& NoticeBoard::create(Runtime& runtime) {
    Object& o = runtime.createObject(kObjectName);
    o.keepAcrossLoads();
    // Instance is set in onCreated(), not here.
    return *o.addComponent<NoticeBoard>();
}

void NoticeBoard::onCreated() {
    Instance = this;
    Runtime& rt = runtime();
    Object& canvas = rt.createObject(kPanelName, &transform());
    canvas.setLayer(Object::kUiLayer);
    canvas.addComponent<UiCanvas>()->setOrder(kCanvasOrder);
    // The backdrop takes every pointer, so nothing under the notice is pressed.
    Object& backdrop = uiObject(rt, "backdrop", canvas.transform(), {0.5f, 0.5f}, {}, {});
    // Replaces the single centre anchor from uiObject() with opposite corners, so the backdrop
    // spans the canvas although its size is zero.
    backdrop.getComponent<UiRect>()->setAnchors({0, 0}, {1, 1});
    backdrop.addComponent<UiImage>()->setColor(kBackdrop);
    Object& box = uiObject(rt, "khung", backdrop.transform(), {0.5f, 0.5f}, {}, {560, 320});
    box.addComponent<UiImage>()->setLook(LookRef{kPanelLook});
    message_ = &label(uiObject(rt, "message", box.transform(), {0.5f, 0}, {0, 110}, {480, 160}), 30);
    Object& ok = uiObject(rt, kOkButtonName, box.transform(), {0.5f, 1}, {0, -70}, {220, 80});
    ok.addComponent<UiImage>()->setLook(LookRef{kButtonLook});
    ok.addComponent<UiButton>()->onClick().add(*this, &NoticeBoard::close);
    label(uiObject(rt, "label", ok.transform(), {0.5f, 0.5f}, {}, {220, 80}), 32).setTextKey("common.ok");
    panel_ = &canvas;
    canvas.setActive(false);
}

void NoticeBoard::onDestroyed() {
    // A later board may have taken over Instance, so only the board it still refers to clears it.
    if (Instance.get() == this) Instance.reset();
}

void NoticeBoard::show(std::string textKey) {
    if (textKey == shown_ || std::find(waiting_.begin(), waiting_.end(), textKey) != waiting_.end()) return;
    waiting_.push_back(std::move(textKey));
    // While a notice is up the key just waits, and close() brings it forward.
    if (shown_.empty()) showNext();
}

void NoticeBoard::close() {
    // Must come before showNext(): with an empty queue that call leaves shown_ alone, and a key
    // still in it would keep the panel open.
    shown_.clear();
    showNext();
}

void NoticeBoard::showNext() {
    if (!waiting_.empty()) {
        shown_ = std::move(waiting_.front());
        waiting_.pop_front();
        if (UiText* text = message_.get()) text->setTextKey(shown_);
    }
    if (Object* panel = panel_.get()) panel->setActive(!shown_.empty());
}

void NoticeBoard::onFrame() { watchProgress(); }

void NoticeBoard::watchProgress() {
    const PrefStore& store = PrefStore::current();
    // The flag limits this to one notice per board; the duplicate check in show() would let the
    // key in again once the notice was closed.
    if (!toldDamaged_ && !store.movedAsideTo().empty()) {
        toldDamaged_ = true;
        show(kDamagedKey);
    }
    if (store.failedSaves() > failedSavesSeen_) {
        // Takes over the whole count, so a jump from 1 to 3 between two frames gives one notice,
        // and a later failure gives another.
        failedSavesSeen_ = store.failedSaves();
        show(kSaveFailedKey);
    }
}

}  // namespace ef::game
