#pragma once
// The desktop's real-time loop: each frame pumps the SDL events into the input,
// then runs runtime.frame() with the real time since the previous frame (the
// runtime takes its fixed physics steps out of it); drawing presents the frame,
// and vsync paces the loop. Without vsync a frame cap keeps it from spinning.
// step() runs one frame, so the desktop's loop and a browser's animation frames share it.
#include <SDL_stdinc.h>

#include <functional>

namespace ef {

class Runtime;
class SdlEventPump;

struct LoopOptions {
    int maxFrames = 0;             // 0: until the runtime asks to quit
    int frameCap = 0;              // frames per second when not vsync'd; 0: none
    double maxFrameSeconds = 0.25; // longer gaps (a debugger, a dragged window) count as this
    double fixedFrameSeconds = 0;  // > 0: every frame counts this much time (recording input)
    std::function<void(int frame)> afterFrame;  // called after each frame (1, 2, ...)
};

class RealTimeLoop {
public:
    RealTimeLoop(Runtime& runtime, SdlEventPump& events, LoopOptions options);
    // Runs one frame; false, running none, once the runtime asked to quit or maxFrames ran.
    bool step();
    int frames() const { return frames_; }

private:
    Runtime& runtime_;
    SdlEventPump& events_;
    LoopOptions options_;
    double frequency_;
    double capSeconds_;
    Uint64 last_;
    double dt_;  // real time of the previous frame
    int frames_ = 0;
};

}  // namespace ef
