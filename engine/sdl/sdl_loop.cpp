/*
 * Runs the game frame by frame: step() pumps input, advances the runtime by the duration of the
 * previous step, then sleeps off the rest of the cap. The first step has no predecessor, so dt_
 * starts at the cap's length or 1/60 s.
 */
#include "engine/sdl/sdl_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/sdl/sdl_event_pump.h"

namespace ef {

RealTimeLoop::RealTimeLoop(Runtime& runtime, SdlEventPump& events, LoopOptions options)
    : runtime_(runtime),
      events_(events),
      options_(std::move(options)),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
      capSeconds_(options_.frameCap > 0 ? 1.0 / options_.frameCap : 0),
      last_(SDL_GetPerformanceCounter()),
      dt_(capSeconds_ > 0 ? capSeconds_ : 1.0 / 60.0) {}

bool RealTimeLoop::step() {
    if (runtime_.quitRequested() || (options_.maxFrames > 0 && frames_ >= options_.maxFrames)) return false;
    events_.pump();
    runtime_.frame(options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds : std::min(dt_, options_.maxFrameSeconds));
    ++frames_;
    if (options_.afterFrame) options_.afterFrame(frames_);
    Uint64 now = SDL_GetPerformanceCounter();
    double spent = static_cast<double>(now - last_) / frequency_;
    if (spent < capSeconds_) {
        // At a cap of 60, 10 ms spent leaves 6.67, cut to 6 whole milliseconds; the clock is read
        // again because sleeps are inexact.
        SDL_Delay(static_cast<Uint32>((capSeconds_ - spent) * 1000.0));
        now = SDL_GetPerformanceCounter();
        spent = static_cast<double>(now - last_) / frequency_;
    }
    dt_ = spent;
    last_ = now;
    return true;
}

}  // namespace ef
