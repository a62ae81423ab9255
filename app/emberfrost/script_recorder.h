#pragma once
// Records the input fed to the runtime as an input script (--record): the run's
// seed, then the events. Frames count from the first frame of each scene,
// announced by a "scene NAME" line.
#include <fstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/input/input_script.h"

namespace ef::app {

class ScriptRecorder final : public InputObserver {
public:
    ScriptRecorder(Runtime& runtime, const std::string& path, std::uint64_t seed);
    ~ScriptRecorder() override;
    bool ok() const { return static_cast<bool>(out_); }

    void onKey(Key key, bool down) override;
    void onPointer(const PointerEvent& e) override;
    void onAxis(std::string_view name, float value) override;
    void onButton(Button button, bool down) override;

private:
    void write(ScriptEvent e);

    Runtime& runtime_;
    std::ofstream out_;
    unsigned long long sceneStart_ = 1;  // run frame that is frame 1 of the current scene
    int listener_ = 0;
};

}  // namespace ef::app
