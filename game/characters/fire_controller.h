#pragma once
// The fire character (tag "Player"): takes the input while InputManager::fire
// is true; water and poison kill it, it walks through fire unharmed.
#include <string_view>

#include "game/characters/character_controller.h"
#include "game/core/animator_names.h"
#include "game/core/tags.h"

namespace ef::game {

class FireController : public CharacterController<FireController> {
public:
    static constexpr const char* kClassName = "FireController";
    static void describe(ClassBuilder<FireController>& c);

    static constexpr bool kInputFlag = true;
    static constexpr std::string_view kOtherTag = tags::kIce;
    static constexpr std::string_view kKillingPool = tags::kWater;
    static constexpr std::string_view kOwnPool = tags::kFirePool;
    static constexpr const char* kIdleState = anim::kFireIdle;
    static constexpr bool kJumpedAtStart = true;
    static constexpr bool kRearmOnStill = true;
    static constexpr bool kLogsLaserDeath = false;

    bool colaze = false;  // laser switch: on in levels whose lasers kill

    bool laserSwitch() const { return colaze; }
    void onContactEnded(std::string_view) {}
};

}  // namespace ef::game
