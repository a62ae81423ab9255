#pragma once
// A snowball: inert while in a thrower's hand (component and circle collider
// off); once thrown it flies along x at `index` units per second and vanishes
// on its first trigger contact with anything not tagged "Ground".
#include "engine/core/component.h"

namespace ef::game {

class snowBall : public Component {
public:
    static constexpr const char* kClassName = "snowBall";
    static void describe(ClassBuilder<snowBall>& c);

    static inline Ref<snowBall> SB;  // the snowball created last in the scene

    float index = 0;  // flight speed along x; its sign gives the direction

    void onCreated() override { SB = this; }
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider2D& other) override;
};

}  // namespace ef::game
