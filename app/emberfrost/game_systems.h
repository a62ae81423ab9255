#pragma once
// The game's runtime modules, added in frame order: physics, animation, audio,
// UI, the room service (when given its options) and drawing. The game process,
// its tests and its benchmarks build the same runtime through it.
#include <memory>
#include <optional>

#include "engine/audio/audio_backend.h"
#include "game/online/online_service.h"

namespace ef {
class RenderSystem;
class Runtime;
class UiSystem;
}  // namespace ef

namespace ef::app {

struct GameSystems {
    UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;
};

// `audio` null: a null backend. The drawing module starts with no backend and drawing on.
GameSystems addGameSystems(Runtime& runtime, std::unique_ptr<AudioBackend> audio,
                           const std::optional<game::OnlineOptions>& online);

}  // namespace ef::app
