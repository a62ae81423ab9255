/*
 * Hands a URL to SDL_OpenURL and logs the outcome; a failure is not reported to the caller.
 */
#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace ef {

void SdlPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        log::warning("cannot open url " + url + ": " + SDL_GetError(), "runtime");
    else
        log::info("open url " + url, "runtime");
}

}  // namespace ef
