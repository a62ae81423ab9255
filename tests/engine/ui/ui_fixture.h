/*
 * Gives each test its own runtime with a UI system and one canvas, plus helpers that build
 * rectangles, images and buttons, feed pointer events and run frames. Pointer helpers pass their
 * events to the runtime's input, and tests run a frame before they look at the outcome. Probes on
 * the buttons record what reached them in the fixture's journal, through a static pointer that
 * lives only as long as the fixture.
 */
#pragma once
// A runtime with the user-interface system and a canvas, plus functions that
// build controls in design pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace ef::test {

// Writes "name.down(id)" and "name.up(id)" to a journal.
struct PointerProbe : Component {
    static constexpr const char* kClassName = "PointerProbe";
    // Static, so all probes write to one list; while it is null, note() drops the event.
    static inline std::vector<std::string>* journal = nullptr;
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void note(const char* what, const PointerEvent& e) {
        if (journal) journal->push_back(object().name() + "." + what + "(" + std::to_string(e.pointerId) + ")");
    }
};

// A component with a method that scene bindings can call.
struct ClickCounter : Component {
    static constexpr const char* kClassName = "ClickCounter";
    static void describe(ClassBuilder<ClickCounter>& c) {
        c.method("Hit", &ClickCounter::hit).method("Take", &ClickCounter::take);
    }
    int hits = 0;
    std::vector<std::string> taken;
    void hit() { ++hits; }
    void take(const std::string& s) { taken.push_back(s); }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : ui(runtime.addSystem(std::make_unique<UiSystem>(runtime))), canvas(runtime.createObject("canvas")) {
        registerUiComponents();
        PointerProbe::journal = &journal;
        canvas.setLayer(Object::kUiLayer);
        canvas.addComponent<UiCanvas>();
    }
    // This body runs before the members are destroyed, so a probe notified during the runtime's
    // teardown finds null.
    ~UiTest() override { PointerProbe::journal = nullptr; }

    // A rectangle at `topLeft` (parent coordinates) of `size`, on the UI layer.
    Object& rect(const std::string& name, Object& parent, Rect r) {
        Object& o = runtime.createObject(name, &parent.transform());
        o.setLayer(Object::kUiLayer);
        auto* ur = o.addComponent<UiRect>();
        ur->setPosition({r.x, r.y});
        ur->setSize({r.width, r.height});
        return o;
    }
    Object& image(const std::string& name, Object& parent, Rect r) {
        Object& o = rect(name, parent, r);
        o.addComponent<UiImage>();
        return o;
    }
    // An image with a button and a pointer probe.
    UiButton& button(const std::string& name, Object& parent, Rect r) {
        Object& o = image(name, parent, r);
        o.addComponent<PointerProbe>();
        return *o.addComponent<UiButton>();
    }
    // Fills in by hand a binding to a method that describe() registered, so `method` must be the
    // registered name, such as "Hit", and not the C++ name.
    static Binding bindingTo(ClickCounter& target, const char* method) {
        Binding b;
        b.target = &target.object();
        b.method = method;
        b.component = &target;
        b.info = target.classInfo().findMethod(method);
        return b;
    }

    void frame() { runtime.frame(1.0 / 60.0); }
    void down(int id, Vec2 p) { runtime.input().pointer(id, PointerPhase::Down, p); }
    void move(int id, Vec2 p) { runtime.input().pointer(id, PointerPhase::Move, p); }
    void up(int id, Vec2 p) { runtime.input().pointer(id, PointerPhase::Up, p); }

    // Members are initialised in this order: `ui` and `canvas` are obtained from `runtime`, so it
    // must stay above them.
    std::vector<std::string> journal;
    Runtime runtime;
    UiSystem& ui;
    Object& canvas;
};

}  // namespace ef::test
