#pragma once
// A vanishing box: while the character it is set for touches it, its animation
// machine runs with "isBienMat" set; the animation's end calls pDestroy.
#include "engine/core/component.h"

namespace ef {
class Animator;
}

namespace ef::game {

class boxBienMat : public Component {
public:
    static constexpr const char* kClassName = "boxBienMat";
    static void describe(ClassBuilder<boxBienMat>& c);

    static constexpr const char* kIsBienMat = "isBienMat";

    bool boxFire = false;  // the fire character makes the box vanish
    bool boxIce = false;   // the ice character makes the box vanish

    // Destroys the box at once (bound to the end of the vanishing animation); whatever
    // rides it is let go first.
    void pDestroy();

    void onStart() override;
    void onCollisionContinue(const Collision2D& c) override;

private:
    Ref<Animator> anim_;
};

}  // namespace ef::game
