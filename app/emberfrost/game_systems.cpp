/*
 * Adds the game's systems to a runtime and returns pointers to the two that callers use directly.
 * The runtime owns them, so the pointers must not outlive it.
 */
#include "app/emberfrost/game_systems.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace ef::app {

GameSystems addGameSystems(Runtime& runtime, std::unique_ptr<AudioBackend> audio,
                           const std::optional<game::OnlineOptions>& online) {
    GameSystems systems;
    runtime.addSystem(std::make_unique<PhysicsWorld>(runtime));
    runtime.addSystem(std::make_unique<AnimationSystem>());
    // Replaced here so that the audio system has a backend in headless runs too.
    if (!audio) audio = std::make_unique<NullAudioBackend>();
    runtime.addSystem(std::make_unique<AudioSystem>(runtime, std::move(audio)));
    systems.ui = &runtime.addSystem(std::make_unique<UiSystem>(runtime));
    if (online) runtime.addSystem(std::make_unique<game::OnlineService>(runtime, *online));
    systems.render = &runtime.addSystem(std::make_unique<RenderSystem>());
    return systems;
}

}  // namespace ef::app
