/*
 * Turns input into presses, clicks, drags, text and selection, and hands the laid-out tree to the
 * painter. processInput() refreshes the tree, then handles pointer events in order, queued
 * entries, typing, Return and the arrow keys. Each pointer has a state from its Down to its Up.
 * Objects are remembered by id and resolved again at each use, because handlers may destroy them
 * in between. Handlers may also change the tree, so dispatch() marks it dirty and it is rebuilt
 * before the next pointer event.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/render/utf8.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"

namespace ef {
namespace {

bool isLive(const Object* o) { return o && o->live(); }

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), tree_(runtime) { registerAsDrawSource(); }

void UiSystem::registerAsDrawSource() {
    // Called again with each processInput(), as the render system may not exist yet at
    // construction; the flag keeps this source from being added twice.
    if (registered_) return;
    if (auto* render = runtime_.system<RenderSystem>()) {
        render->addSource(*this);
        registered_ = true;
    }
}

void UiSystem::refresh() {
    auto* render = runtime_.system<RenderSystem>();
    tree_.setTextMeasurer(render ? &render->textMeasurer() : nullptr);  // the backend may change
    tree_.scan();
    tree_.layout();
    dirty_ = false;
}

void UiSystem::processInput() {
    registerAsDrawSource();
    refresh();
    const auto& pauses = runtime_.input().pauseEvents();
    // Fingers may leave the screen unseen while paused: presses end without a click.
    if (std::find(pauses.begin(), pauses.end(), true) != pauses.end()) pointers_.clear();
    for (const PointerEvent& e : runtime_.input().pointerEvents()) {
        if (dirty_) refresh();
        switch (e.phase) {
            case PointerPhase::Down: pointerDown(e); break;
            case PointerPhase::Move: pointerMove(e); break;
            case PointerPhase::Up: pointerUp(e); break;
        }
    }
    // Entries and typing come before Return, so text typed in the same frame reaches the field
    // before handleReturn() takes its focus away.
    applyEntries();
    applyTyping();
    if (runtime_.input().keyDown(Key::Return)) handleReturn();
    navigate();
}

void UiSystem::submit(DrawList& list) {
    refresh();
    auto* render = runtime_.system<RenderSystem>();
    // The caret shows during the first half of each second.
    const bool caretOn = std::fmod(runtime_.time().realtimeSinceStartup(), 1.0) < 0.5;
    heldControls_.clear();  // held press controls; sliders, scroll views and fields keep their look
    for (const PointerState& p : pointers_) {
        const Object* o = p.control ? runtime_.resolve(p.target) : nullptr;
        if (isLive(o) && !o->getComponent<UiSlider>() && !o->getComponent<UiScrollView>() &&
            !o->getComponent<UiInputField>())
            heldControls_.push_back(p.target);
    }
    painter_.paint(tree_, list, render ? &render->looks() : nullptr, focusedField(), caretOn, heldControls_);
}

// Pointers

UiSystem::PointerState* UiSystem::pointer(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const PointerState& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

void UiSystem::dispatch(Object& target, const PointerEvent& e) {
    dirty_ = true;
    const auto& components = target.components();
    // Indexing and reading the size on each turn keep the loop valid when a handler adds
    // components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.isActiveAndEnabled()) continue;
        if (e.phase == PointerPhase::Down) c.onPointerDown(e);
        else c.onPointerUp(e);
    }
}

void UiSystem::pointerDown(const PointerEvent& e) {
    // A repeated Down of a held pointer is ignored, so an id has at most one state.
    if (pointer(e.pointerId)) return;
    UiHit hit;
    bool isVirtual = false;
    auto press = std::find_if(virtualPresses_.begin(), virtualPresses_.end(),
                              [&](const VirtualPress& v) { return v.id == e.pointerId; });
    // A virtual press goes to its object by id, whatever lies at the position. The entry is used
    // up even if the object is gone; otherwise a later press with the same id would take it. It
    // names no scroll view, so it never becomes a drag.
    if (press != virtualPresses_.end()) {
        Object* o = runtime_.resolve(press->object);
        virtualPresses_.erase(press);
        isVirtual = true;
        if (isLive(o)) hit = {o, true, nullptr};
    } else {
        hit = tree_.hit(e.position);
    }
    if (UiInputField* field = focusedField(); field && &field->object() != hit.target) {
        // The focus is dropped before endEdit(), so its handlers already see no focused field.
        // Pressing the focused field itself skips this.
        focused_ = {};
        field->endEdit();
        dirty_ = true;
    }
    if (!hit.target) {
        // A press on nothing clears the selection, but not while another pointer holds a control.
        if (!controlHeld()) select(nullptr);
        return;
    }
    PointerState state;
    state.id = e.pointerId;
    state.target = hit.target->id();
    state.control = hit.control;
    state.isVirtual = isVirtual;
    if (hit.scroll) state.scroll = hit.scroll->object().id();
    state.start = state.last = e.position;
    if (hit.control) {
        select(hit.target);
        if (auto* f = hit.target->getComponent<UiInputField>(); f && f->enabled() && f->interactable())
            focused_ = hit.target->id();
    } else if (!controlHeld()) {
        select(nullptr);
    }
    // Stored before the dispatch, so handlers already find this pointer in pressTaken() and
    // controlHeld().
    pointers_.push_back(state);
    dispatch(*hit.target, e);
}

void UiSystem::pointerMove(const PointerEvent& e) {
    PointerState* s = pointer(e.pointerId);
    if (!s) return;
    Vec2 delta = e.position - s->last;
    s->last = e.position;
    auto* scrollObject = runtime_.resolve(s->scroll);
    auto* scroll = isLive(scrollObject) ? scrollObject->getComponent<UiScrollView>() : nullptr;
    if (scroll && !s->dragging && (e.position - s->start).length() > UiScrollView::kDragThreshold) {
        s->dragging = true;
        // The first drag step makes up the travel held back by the threshold: moves to 5 and then
        // 9 pixels from the start scroll by 9, not by 4.
        delta = e.position - s->start;
    }
    // A drag stays a drag until release, even if the scroll view goes away, so the pressed slider
    // no longer follows and pointerUp() gives no click.
    if (s->dragging) {
        if (scroll) scroll->scrollBy(delta);
        return;
    }
    Object* target = runtime_.resolve(s->target);
    if (isLive(target) && s->control)
        if (auto* slider = target->getComponent<UiSlider>(); slider && slider->enabled()) slider->follow(e);
}

void UiSystem::pointerUp(const PointerEvent& e) {
    PointerState* found = pointer(e.pointerId);
    if (!found) return;
    // Copied because the erase ends the life of the entry `found` points to. Erasing before the
    // dispatch means handlers no longer see this pointer as held.
    const PointerState s = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    Object* target = runtime_.resolve(s.target);
    if (!isLive(target)) return;
    dispatch(*target, e);
    // The handlers may have moved or covered the target, so the hit test below needs a fresh
    // layout.
    if (dirty_) refresh();
    // A click needs the release over the object that was pressed; a virtual press counts as over
    // it wherever it ends.
    const bool over = s.isVirtual || tree_.hit(e.position).target == target;
    if (s.control && over && !s.dragging)
        if (auto* button = target->getComponent<UiButton>(); button && button->enabled()) button->click();
    // When the selected control is released while others are held, the selection passes to the one
    // pressed last. With none held it stays.
    if (selectedObject() == target) {
        for (auto it = pointers_.rbegin(); it != pointers_.rend(); ++it) {
            Object* held = runtime_.resolve(it->target);
            if (it->control && isLive(held)) {
                select(held);
                break;
            }
        }
    }
}

bool UiSystem::pressTaken(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [pointerId](const PointerState& p) { return p.id == pointerId; });
}

bool UiSystem::controlHeld() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [this](const PointerState& p) { return p.control && isLive(runtime_.resolve(p.target)); });
}

// Selection and focus

Object* UiSystem::selectedObject() const {
    Object* o = runtime_.resolve(selected_);
    return isLive(o) ? o : nullptr;
}

void UiSystem::setSelectedObject(Object* object) { select(object); }

void UiSystem::select(Object* object) { selected_ = object ? object->id() : ObjectId{}; }

UiInputField* UiSystem::focusedField() const {
    Object* o = runtime_.resolve(focused_);
    if (!isLive(o)) return nullptr;
    auto* f = o->getComponent<UiInputField>();
    // Checked on each call while `focused_` keeps its id, so a field that is disabled for a while
    // gets no input and has the focus again afterwards.
    return f && f->enabled() && f->interactable() ? f : nullptr;
}

void UiSystem::typeText(std::string_view utf8) {
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20) typing_ += c;  // one-line text: no control characters
}

// The erase joins the typed text as a marker, which keeps their order. typeText() drops control
// characters, so typed text cannot contain one.
void UiSystem::eraseText() { typing_ += '\b'; }

void UiSystem::applyTyping() {
    UiInputField* field = focusedField();
    if (field) {
        std::size_t begin = 0;
        // Splits the queue at the markers: "ab", an erase and "c" become type("ab"), erase() and
        // type("c"). find() returns npos after the last marker, and min() turns that into the end
        // of the text.
        while (begin <= typing_.size()) {
            std::size_t end = std::min(typing_.find('\b', begin), typing_.size());
            if (end > begin) field->type(std::string_view(typing_).substr(begin, end - begin));
            if (end < typing_.size()) field->erase();
            begin = end + 1;
        }
    }
    // Cleared without a focused field too, so text typed then does not turn up in a field focused
    // later.
    typing_.clear();
}

bool UiSystem::enterText(Object& field, std::string text) {
    if (!field.getComponent<UiInputField>()) return false;
    if (!utf8::valid(text)) {
        log::warning("text for " + field.name() + " refused: it is not UTF-8", "ui");
        return false;
    }
    // True means only that the text is queued; it is set in the next applyEntries(), if the field
    // is still live by then.
    entries_.push_back({field.id(), std::move(text)});
    return true;
}

void UiSystem::applyEntries() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {  // handlers may queue more
        // Looked up by index because a handler that queues another entry may make the vector move
        // its elements.
        Object* o = runtime_.resolve(entries_[i].field);
        auto* f = isLive(o) ? o->getComponent<UiInputField>() : nullptr;
        if (!f) continue;
        f->setText(std::move(entries_[i].text));
        f->endEdit();
    }
    entries_.clear();
}

void UiSystem::handleReturn() {
    // A focused field uses up the Return, so the selected button is not clicked as well.
    if (UiInputField* field = focusedField()) {
        focused_ = {};
        field->endEdit();
        return;
    }
    if (Object* o = selectedObject())
        if (auto* button = o->getComponent<UiButton>(); button && button->enabled() && uncovered(*o)) button->click();
}

bool UiSystem::uncovered(Object& control) {
    if (dirty_) refresh();
    // Only the centre is tested: a control with just its edges covered still counts as uncovered.
    return tree_.hit(centreOf(control)).target == &control;
}

void UiSystem::navigate() {
    const Input& in = runtime_.input();
    Vec2 dir;
    if (in.keyDown(Key::LeftArrow)) dir = {-1, 0};
    else if (in.keyDown(Key::RightArrow)) dir = {1, 0};
    else if (in.keyDown(Key::UpArrow)) dir = {0, -1};
    else if (in.keyDown(Key::DownArrow)) dir = {0, 1};
    else return;
    // Arrow keys leave the selection alone while a control is held or a field is being edited.
    if (controlHeld() || focusedField()) return;
    if (dirty_) refresh();

    Object* current = selectedObject();
    const Vec2 from = current ? centreOf(*current) : Vec2{};
    Object* best = nullptr;
    float bestScore = 0;
    tree_.forEach([&](Object& o) {
        const auto* b = o.getComponent<UiButton>();
        if (!b || !b->enabled() || !b->interactable() || o.layer() != Object::kUiLayer || &o == current) return;
        const Vec2 centre = centreOf(o);
        if (!uncovered(o)) return;
        float score = 0;
        // Without a selection all candidates score 0 and the strict comparison below keeps the
        // first one in tree order.
        if (current) {
            const Vec2 d = centre - from;
            const float along = Vec2::dot(d, dir);
            if (along <= 0) return;
            // Distance sideways counts double, which favours buttons in line with the arrow. Going
            // right, a button at (100, 0) from here scores 100 and beats one at (60, 30), which
            // scores 60 + 2 · 30 = 120.
            score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
        }
        if (!best || score < bestScore) {
            best = &o;
            bestScore = score;
        }
    });
    if (best) select(best);
}

// Virtual pointers

Vec2 UiSystem::centreOf(Object& object) const { return frameOf(object).screenRect().center(); }

void UiSystem::pressObject(Object& control, int pointerId) {
    const auto& held = runtime_.input().heldPointers();
    // An id that is already down, by finger or virtually, is left alone.
    if (std::any_of(held.begin(), held.end(), [&](const PointerEvent& p) { return p.pointerId == pointerId; })) return;
    // Two records with different lives: this one tells pointerDown() which object to press and is
    // used up there, while `virtualHeld_` marks the id as virtual until its release. Both are made
    // before the event is sent.
    virtualPresses_.push_back({pointerId, control.id()});
    virtualHeld_.push_back(pointerId);
    runtime_.input().pointer(pointerId, PointerPhase::Down, centreOf(control));
}

bool UiSystem::forgetVirtual(int pointerId) {
    auto it = std::find(virtualHeld_.begin(), virtualHeld_.end(), pointerId);
    if (it == virtualHeld_.end()) return false;
    virtualHeld_.erase(it);
    return true;
}

void UiSystem::releaseObject(Object& control, int pointerId) {
    // Only an id pressed through pressObject() is released, so a real finger with the same id is
    // not lifted.
    if (forgetVirtual(pointerId)) runtime_.input().pointer(pointerId, PointerPhase::Up, centreOf(control));
}

bool UiSystem::releasePointer(int pointerId) {
    if (!forgetVirtual(pointerId)) return false;
    for (const PointerEvent& p : runtime_.input().heldPointers())
        if (p.pointerId == pointerId) runtime_.input().pointer(pointerId, PointerPhase::Up, p.position);
    return true;
}

void UiSystem::clickObject(Object& control, int pointerId) {
    // The click itself happens in pointerUp(), when processInput() handles the two events.
    pressObject(control, pointerId);
    releaseObject(control, pointerId);
}

bool UiSystem::pressByName(std::string_view name, int pointerId) {
    Object* o = findControl(name);
    if (!o) return false;
    pressObject(*o, pointerId);
    return true;
}

bool UiSystem::pressUncoveredByName(std::string_view name, int pointerId) {
    Object* o = findControl(name);
    // Unlike pressByName(), refuses a control whose centre is hidden behind something else, as a
    // finger there would not reach it.
    if (!o || !uncovered(*o)) return false;
    pressObject(*o, pointerId);
    return true;
}

Object* UiSystem::findControl(std::string_view name) {
    // Callers may come between frames, after objects were added or moved, so the tree is rebuilt
    // before the search.
    refresh();
    return tree_.find(name);
}

Object* UiSystem::objectAt(Vec2 point) {
    refresh();
    return tree_.hit(point).target;
}

}  // namespace ef
