/*
 * Runs a switch whose lift can stay down for a while after release. A frame takes either the
 * pressed branch, which refills t_ when deNut is set, or the free branch, where the knob returns
 * at once and the lift waits for stopTime to use up t_.
 */
#include "game/mechanisms/controller_rope2.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_slider.h"

namespace ef::game {

void controllerRope2::describe(ClassBuilder<controllerRope2>& c) {
    describeShared(c);
    c.field("timeSlider", &controllerRope2::timeSlider)
        .field("timeOpen", &controllerRope2::timeOpen)
        .field("deNut", &controllerRope2::deNut)
        .sequence("stopTime", &controllerRope2::stopTime);
}

void controllerRope2::onFrame() {
    if (updateDown()) {
        stepLift(true);
        stepKnob(true);
        if (!deNut) return;
        t_ = timeOpen;
        if (UiSlider* s = timeSlider.get()) s->setRange(s->min(), timeOpen);
        showTime(t_);
        return;
    }
    stepKnob(false);
    if (!deNut) stepLift(false);
    else startSequence(stopTime());
}

Sequence controllerRope2::stopTime() {
    co_await waitSeconds(0);
    t_ -= gameTime().deltaTime();
    showTime(t_);
    // Putting t_ back to 0 makes the next frame's subtraction negative again, so the lift keeps
    // stepping toward pos1.
    if (t_ < 0) {
        t_ = 0;
        showTime(0);
        stepLift(false);
    }
}

void controllerRope2::showTime(float value) {
    UiSlider* s = timeSlider.get();
    if (!missing_.check(s != nullptr, *this, "a timed switch (deNut set) needs timeSlider; the time is not shown"))
        return;
    s->setValue(value);
}

}  // namespace ef::game
