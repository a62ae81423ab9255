/*
 * Opens the SDL window and ties the subsystems it needs to the window's lifetime: the constructor
 * starts them before creating the window, and the destructor undoes both in reverse order. Size
 * and full-screen state are asked of SDL on each call instead of being stored, so they follow
 * changes made by the user or the window manager.
 */
#include "engine/sdl/sdl_window.h"

#include <stdexcept>

#include <SDL.h>

#include "engine/core/log.h"

namespace ef {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

}  // namespace

SdlWindow::SdlWindow(const Options& options) {
    // The first click into an unfocused window acts as a click, not only as a focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL counts these starts, so a successful one needs a matching SDL_QuitSubSystem with the
    // same flags.
    if (SDL_InitSubSystem(kSubsystems) != 0)
        throw std::runtime_error(std::string("window: SDL video failed to start: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        // The reason is copied before the quit, which may change SDL's error text. The destructor
        // does not run when a constructor throws, so the subsystems are stopped here.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw std::runtime_error("window: cannot create the window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    log::info(std::string("window: ") + std::to_string(options.width) + "x" + std::to_string(options.height) +
                  " on video driver " + SDL_GetCurrentVideoDriver(),
              "render");
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this holds for either
// kind of full screen.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warning(std::string("window: cannot switch full screen: ") + SDL_GetError(), "render");
}

Letterbox SdlWindow::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace ef
