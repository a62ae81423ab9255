#pragma once
// The pressure switch with contact flags of its own. With deNut set it is a
// timed switch: after release its lift stays lowered while the slider runs
// down from timeOpen to zero, then returns; a new press refills the time.
#include "game/mechanisms/rope_switch.h"

namespace ef {
class UiSlider;
}

namespace ef::game {

class controllerRope2 : public RopeSwitch<controllerRope2> {
public:
    static constexpr const char* kClassName = "controllerRope2";
    static void describe(ClassBuilder<controllerRope2>& c);

    Ref<UiSlider> timeSlider;  // shows the remaining hold time; its maximum is timeOpen
    float timeOpen = 0;        // seconds the lift stays lowered after release
    ObjectRef deNut;           // set: a timed switch

    SwitchFlags flags() { return {down_, down1_, down2_, down3_}; }
    void onFrame() override;
    // Started in every frame in which a timed switch is free: counts the time down in the next frame.
    Sequence stopTime();

private:
    void showTime(float value);

    bool down_ = false;
    bool down1_ = false;
    bool down2_ = false;
    bool down3_ = false;
    float t_ = 0;  // remaining hold time
};

}  // namespace ef::game
