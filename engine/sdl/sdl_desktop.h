#pragma once
// The desktop build's shell around a runtime: the window, its renderer as the
// RenderSystem's backend (a RenderSystem is added when the runtime has none),
// the platform (URLs in the system browser), the event pump and the control
// shortcuts pressing the UiSystem's controls.
//
//   ef::SdlDesktop desktop(runtime, {.fullscreen = options.fullscreen});
//   if (!screenshot.empty()) runtime.system<ef::RenderSystem>()->keepPixels(true);
//   ef::RealTimeLoop loop = desktop.loop({.maxFrames = frames});
//   while (loop.step()) {}
//   if (!screenshot.empty()) runtime.system<ef::RenderSystem>()->saveScreenshot(screenshot);
#include <memory>
#include <string>

#include "engine/sdl/control_shortcuts.h"
#include "engine/sdl/sdl_event_pump.h"
#include "engine/sdl/sdl_loop.h"
#include "engine/sdl/sdl_window.h"

namespace ef {

class RenderSystem;
class Runtime;

class SdlDesktop {
public:
    struct Options {
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Ember & Frost";
    };

    // Throws std::runtime_error when no window or renderer can be made.
    SdlDesktop(Runtime& runtime, const Options& options);
    // Gives the RenderSystem back a null backend (the runtime may live on).
    ~SdlDesktop();
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    // The real-time loop in this window; without vsync the frame rate is capped at 60.
    RealTimeLoop loop(LoopOptions options = {});

    SdlWindow& window() { return *window_; }
    SdlEventPump& events() { return events_; }
    ControlShortcuts& shortcuts() { return shortcuts_; }
    RenderSystem& render() { return *render_; }

private:
    Runtime& runtime_;
    std::shared_ptr<SdlWindow> window_;
    RenderSystem* render_ = nullptr;
    bool vsync_ = false;
    SdlEventPump events_;
    ControlShortcuts shortcuts_;
};

}  // namespace ef
