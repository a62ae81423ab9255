/*
 * Polls Escape on each frame and asks the runtime to quit.
 */
#include "game/frontend/quit_on_escape_or_back.h"

#include "engine/core/runtime.h"

namespace ef::game {

void QuitOnEscapeOrBack::onFrame() {
    if (runtime().input().keyDown(Key::Escape)) runtime().requestQuit();
}

}  // namespace ef::game
