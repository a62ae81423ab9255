/*
 * Turns each input callback of the runtime into one line of a script file. The constructor
 * registers the object as input observer and as scene listener; the callbacks fill in an event,
 * and write() stamps it with a frame counted from the current scene. The destructor undoes both
 * registrations, so the runtime has to outlive the recorder.
 */
#include "app/emberfrost/script_recorder.h"

#include "engine/scene/scene_manager.h"
#include "engine/sdl/control_shortcuts.h"

namespace ef::app {

ScriptRecorder::ScriptRecorder(Runtime& runtime, const std::string& path, std::uint64_t seed)
    : runtime_(runtime), out_(path) {
    out_ << "# recorded input script\nseed " << seed << "\n";
    runtime_.input().setObserver(this);
    listener_ = runtime_.scenes().addSceneLoadedListener([this](const SceneEntry& entry) {
        // With frameCount() at 120 when the scene loads, this becomes 121, and input fed before
        // the next frame is written as frame 1.
        sceneStart_ = runtime_.time().frameCount() + 1;
        out_ << "scene " << entry.name << "\n";
    });
}

ScriptRecorder::~ScriptRecorder() {
    runtime_.input().setObserver(nullptr);
    runtime_.scenes().removeSceneLoadedListener(listener_);
}

void ScriptRecorder::write(ScriptEvent e) {
    // Events fed now belong to the coming frame.
    e.frame = static_cast<long>(runtime_.time().frameCount() + 1 - sceneStart_ + 1);
    out_ << formatScriptEvent(e) << "\n";
    // Flushed line by line, so a run that ends abruptly still leaves the events up to that point.
    out_.flush();
}

void ScriptRecorder::onKey(Key key, bool down) {
    ScriptEvent e;
    e.kind = down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    e.key = key;
    write(e);
}

void ScriptRecorder::onPointer(const PointerEvent& p) {
    // Virtual pointers follow keys (shortcuts) or script lines, which are recorded themselves.
    if (p.pointerId >= ControlShortcuts::kFirstPointerId) return;
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Pointer;
    e.phase = p.phase;
    e.pointerId = p.pointerId;
    e.position = p.position;
    write(e);
}

void ScriptRecorder::onAxis(std::string_view name, float value) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Axis;
    e.name = std::string(name);
    e.value = value;
    write(e);
}

void ScriptRecorder::onButton(Button button, bool down) {
    ScriptEvent e;
    e.kind = down ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
    e.button = button;
    write(e);
}

}  // namespace ef::app
