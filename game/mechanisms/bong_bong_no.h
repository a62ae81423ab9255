#pragma once
// A bubble: drifts by -V3 every frame and bursts, leaving its Effect, when it
// touches a character, a box or a burst marker (tag "pos").
#include "engine/core/component.h"

namespace ef::game {

class bongBongNo : public Component {
public:
    static constexpr const char* kClassName = "bongBongNo";
    static void describe(ClassBuilder<bongBongNo>& c);

    Vec3 V3;          // subtracted from the position every frame (not scaled by the frame time)
    TemplateRef Effect;  // the burst effect

    void onFrame() override;
    void onTriggerEnter(Collider2D& other) override;
};

}  // namespace ef::game
