#pragma once
// Window tests run on SDL's offscreen video driver with its software renderer
// unless the environment chooses otherwise (SDL_VIDEODRIVER=x11 under Xvfb).
// The GL stack behind the driver's accelerated path leaks at exit, which the
// sanitizer build would report.
#include <cstdlib>
#include <string_view>

namespace ef::test {

inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (std::string_view(std::getenv("SDL_VIDEODRIVER")) == "offscreen") {
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
}

}  // namespace ef::test
