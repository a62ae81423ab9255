#pragma once
// The ice character (tag "PlayerIce"): takes the input while InputManager::fire
// is false; fire and poison kill it, it walks through water unharmed.
#include <string_view>

#include "game/characters/character_controller.h"
#include "game/core/animator_names.h"
#include "game/core/tags.h"

namespace ef::game {

class IceController : public CharacterController<IceController> {
public:
    static constexpr const char* kClassName = "IceController";
    static void describe(ClassBuilder<IceController>& c);

    static constexpr bool kInputFlag = false;
    static constexpr std::string_view kOtherTag = tags::kFire;
    static constexpr std::string_view kKillingPool = tags::kFirePool;
    static constexpr std::string_view kOwnPool = tags::kWater;
    static constexpr const char* kIdleState = anim::kIceIdle;
    static constexpr bool kJumpedAtStart = false;
    static constexpr bool kRearmOnStill = false;
    static constexpr bool kLogsLaserDeath = true;

    bool coLaze = false;  // laser switch: on in levels whose lasers kill

    bool laserSwitch() const { return coLaze; }
    // Leaving snow or ice gives back the normal speed and the jump.
    void onContactEnded(std::string_view tag);
};

}  // namespace ef::game
