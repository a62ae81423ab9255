#pragma once
// What the three pressure-switch classes share: a trigger that the fire
// character, the ice character or a box presses, a lift (Rope) moved between
// pos1 (free) and pos2 (pressed), and a knob (nutbam) moved between pos1nut and
// pos2nut, one world unit per second of game time.
//
// Each class derives from RopeSwitch<Itself> and supplies flags(): its
// contact flags `down`, `down1` (fire), `down2` (ice), `down3` (box), which are
// class-wide for controllerRope and ControllRope3 and per switch for
// controllerRope2. Flags are held per tag, not per object.
#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef::game {

struct SwitchFlags {
    bool& down;
    bool& down1;
    bool& down2;
    bool& down3;
};

template <class Derived>
class RopeSwitch : public Component {
public:
    // Scene data.
    ObjectRef Rope;     // the lift
    ObjectRef pos1;     // lift position while free
    ObjectRef pos2;     // lift position while pressed
    ObjectRef pos1nut;  // knob position while free
    ObjectRef pos2nut;  // knob position while pressed
    ObjectRef nutbam;   // the knob

    void onStart() override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerLeave(Collider2D& other) override;

protected:
    template <class Builder>
    static void describeShared(Builder& c);

    // down = down1 or down2 or down3; returns it.
    bool updateDown();
    // One step of the lift toward pos2 (pressed) or pos1.
    void stepLift(bool pressed);
    // One step of the knob toward pos2nut (pressed) or pos1nut.
    void stepKnob(bool pressed);
    // The class-wide variants' frame: lift, then knob, toward the pressed or free markers.
    void followPress();

    WarnOnce missing_;  // one warning per switch for whatever part it lacks

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    void setFlagOf(Collider2D& other, bool pressed);
};

}  // namespace ef::game
