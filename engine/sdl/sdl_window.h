#pragma once
// The desktop window: resizable, windowed or full screen (F11 toggles), with
// the design canvas letterboxed into it. Starts SDL's video, event and game
// controller subsystems for its lifetime. Works with SDL_VIDEODRIVER=offscreen
// and under Xvfb.
#include <string>

#include "engine/render/letterbox.h"

struct SDL_Window;

namespace ef {

class SdlWindow {
public:
    struct Options {
        std::string title = "Ember & Frost";
        int width = 1280, height = 720;
        bool fullscreen = false;
    };

    // Throws std::runtime_error with SDL's reason when no window can be made.
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // The canvas in window coordinates (the ones mouse and touch events use).
    Letterbox letterbox() const;
    Vec2 toDesign(Vec2 windowPoint) const { return letterbox().toDesign(windowPoint); }

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace ef
