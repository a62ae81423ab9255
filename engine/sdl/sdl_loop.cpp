#include "engine/sdl/sdl_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/sdl/sdl_event_pump.h"

namespace ef {

int runRealTimeLoop(Runtime& runtime, SdlEventPump& events, const LoopOptions& options) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double capSeconds = options.frameCap > 0 ? 1.0 / options.frameCap : 0;
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = capSeconds > 0 ? capSeconds : 1.0 / 60.0;  // the first frame
    int frames = 0;
    while (!runtime.quitRequested() && (options.maxFrames <= 0 || frames < options.maxFrames)) {
        events.pump();
        runtime.frame(options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : std::min(dt, options.maxFrameSeconds));
        ++frames;
        if (options.afterFrame) options.afterFrame(frames);
        Uint64 now = SDL_GetPerformanceCounter();
        double spent = static_cast<double>(now - last) / frequency;
        if (spent < capSeconds) {
            SDL_Delay(static_cast<Uint32>((capSeconds - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
            spent = static_cast<double>(now - last) / frequency;
        }
        dt = spent;
        last = now;
    }
    return frames;
}

}  // namespace ef
