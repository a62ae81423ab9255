#pragma once
// A patrolling object: it shuttles between pos1 and pos2 at `speed` world units
// per second, heading first for pos1, and is mirrored at each end when `enemy`
// is set. Without pos1 it spins in place by `z` degrees per frame.
#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef::game {

class aroundMe : public Component {
public:
    static constexpr const char* kClassName = "aroundMe";
    static void describe(ClassBuilder<aroundMe>& c);

    int z = 0;         // spin in degrees per frame, used when pos1 is unset
    ObjectRef pos1;    // optional: first end of the patrol
    ObjectRef pos2;    // second end of the patrol
    bool enemy = true; // mirror the object at each end
    float speed = 1;   // world units per second

    // Toggles the facing and negates the x of the local scale.
    void flip();
    bool facingRight() const { return faceRight_; }

    void onStart() override;
    void onFrame() override;

private:
    void patrol();

    ObjectRef pos_;  // the end the object heads for
    bool faceRight_ = true;
    WarnOnce missing_;
};

}  // namespace ef::game
