/*
 * Wires a runtime to one SDL window: the constructor opens the window, installs a renderer and a
 * platform, and points the event pump at the UI and the shortcuts. loop() then hands out a
 * RealTimeLoop that refers to runtime_ and events_, so the desktop must outlive it. The UI is
 * looked up once, so a UiSystem added later is not connected here.
 */
#include "engine/sdl/sdl_desktop.h"

#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/ui/ui_system.h"

namespace ef {
namespace {

std::shared_ptr<SdlWindow> openWindow(const SdlDesktop::Options& o) {
    SdlWindow::Options w;
    w.title = o.title;
    w.fullscreen = o.fullscreen;
    return std::make_shared<SdlWindow>(w);
}

}  // namespace

SdlDesktop::SdlDesktop(Runtime& runtime, const Options& options)
    : runtime_(runtime), window_(openWindow(options)), events_(runtime, window_) {
    render_ = runtime.system<RenderSystem>();
    if (!render_) render_ = &runtime.addSystem(std::make_unique<RenderSystem>());
    auto renderer = SdlRenderer::forWindow(window_, options.vsync);
    // Read before the move below, and from the renderer itself, since vsync may be refused.
    vsync_ = renderer->vsync();
    render_->setBackend(std::move(renderer));
    runtime.setPlatform(std::make_unique<SdlPlatform>());
    if (auto* ui = runtime.system<UiSystem>()) {
        shortcuts_.connect(*ui);
        events_.setUi(ui);
    }
    events_.setShortcuts(&shortcuts_);
}

SdlDesktop::~SdlDesktop() { render_->setBackend(nullptr); }

RealTimeLoop SdlDesktop::loop(LoopOptions options) {
#ifndef __EMSCRIPTEN__
    // A browser paces the frames itself (one per animation frame).
    if (!vsync_ && options.frameCap <= 0) options.frameCap = 60;
#endif
    return RealTimeLoop(runtime_, events_, std::move(options));
}

}  // namespace ef
