/*
 * Makes component classes known by calling the register function of each engine module and then of
 * each game module. A new module needs its header and its call added here, or scene files cannot
 * name its classes.
 */
#include "game/all_components.h"

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/register.h"
#include "game/level/level_components.h"
#include "game/mechanisms/mechanism_components.h"
#include "game/online/online_components.h"
#include "game/publisher/register.h"

namespace ef::game {

void registerAllComponents() {
    registerAnimationComponents();
    registerAudioComponents();
    registerPhysicsComponents();
    registerRenderComponents();
    registerUiComponents();
    registerPublisherComponents();
    registerLevelComponents();
    registerMechanismComponents();
    registerFrontendComponents();
    registerOnlineComponents();
}

}  // namespace ef::game
