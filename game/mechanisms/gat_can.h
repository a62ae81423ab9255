#pragma once
// A lever whose tilt comes from the scene's physics (a hinge). Upright or
// tipped clockwise it holds its lift at pos1, or, without a lift, keeps its two
// laser beams on; tipped counter-clockwise it sends the lift to pos2 or turns
// the beams off.
#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef::game {

class gatCan : public Component {
public:
    static constexpr const char* kClassName = "gatCan";
    static void describe(ClassBuilder<gatCan>& c);

    ObjectRef Rope;  // optional: the lift the lever drives
    ObjectRef pos1;  // lift position while upright or tipped clockwise
    ObjectRef pos2;  // lift position while tipped counter-clockwise
    ObjectRef tia;   // beams switched when there is no lift
    ObjectRef tia2;

    // The z of the lever's world rotation as a unit quaternion with w >= 0:
    // sin(θ/2) for a counter-clockwise turn θ in (-180°, 180°].
    float tilt() const;

    void onStart() override;
    void onFrame() override;

private:
    void driveLift(const ObjectRef& marker);
    void setBeams(bool on);

    WarnOnce missing_;
};

}  // namespace ef::game
