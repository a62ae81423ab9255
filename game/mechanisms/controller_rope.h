#pragma once
// The pressure switch whose contact flags are class-wide: every controllerRope
// of a scene shares one set, so they all act as one switch for all their lifts.
#include "game/mechanisms/rope_switch.h"

namespace ef::game {

class controllerRope : public RopeSwitch<controllerRope> {
public:
    static constexpr const char* kClassName = "controllerRope";
    static void describe(ClassBuilder<controllerRope>& c) { describeShared(c); }

    static inline bool down = false;   // pressed
    static inline bool down1 = false;  // the fire character is on a switch
    static inline bool down2 = false;  // the ice character is on a switch
    static inline bool down3 = false;  // a box is on a switch

    SwitchFlags flags() { return {down, down1, down2, down3}; }
    void onFrame() override { followPress(); }
};

}  // namespace ef::game
