#pragma once
// A snow thrower: holds a snowball at snowBall1, throws the snowball in its own
// hand when its animation calls pNemTuyet, then stands frozen for 5 seconds
// before a new snowball appears in its hand.
#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef {
class Animator;
}

namespace ef::game {

class snowBall;

class nemTuyet : public Component {
public:
    static constexpr const char* kClassName = "nemTuyet";
    static void describe(ClassBuilder<nemTuyet>& c);

    static constexpr float kFrozenSeconds = 5;

    TemplateRef snow;     // the snowball
    ObjectRef snowBall1;  // where a new snowball is made, in the thrower's hand

    // Throws the snowball in this thrower's hand (bound to an event of the throw
    // animation); with two throwers each throws its own.
    void pNemTuyet();
    // Freezes the pose, waits, and puts a new snowball in the hand.
    Sequence changAnim();

    void onStart() override;

private:
    void makeSnowball();

    Ref<Animator> anim_;
    Ref<snowBall> held_;  // the snowball this thrower made, until thrown
    WarnOnce missing_;
};

}  // namespace ef::game
