#pragma once
// A second pressure switch with class-wide contact flags, independent of
// controllerRope's: every ControllRope3 of a scene acts as one switch.
#include "game/mechanisms/rope_switch.h"

namespace ef::game {

class ControllRope3 : public RopeSwitch<ControllRope3> {
public:
    static constexpr const char* kClassName = "ControllRope3";
    static void describe(ClassBuilder<ControllRope3>& c) { describeShared(c); }

    static inline bool down = false;   // pressed
    static inline bool down1 = false;  // the fire character is on a switch
    static inline bool down2 = false;  // the ice character is on a switch
    static inline bool down3 = false;  // a box is on a switch

    SwitchFlags flags() { return {down, down1, down2, down3}; }
    void onFrame() override { followPress(); }
};

}  // namespace ef::game
