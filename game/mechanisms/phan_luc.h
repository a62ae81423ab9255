#pragma once
// An updraft: whatever stays in its trigger is lifted by 10 × the smoothed
// frame time per physics step, added straight to its position.
#include "engine/core/component.h"

namespace ef::game {

class phanLuc : public Component {
public:
    static constexpr const char* kClassName = "phanLuc";

    static constexpr float kLift = 10;

    void onTriggerEnter(Collider2D& other) override { lift(other); }
    void onTriggerStay(Collider2D& other) override { lift(other); }

private:
    static void lift(Collider2D& other);
};

}  // namespace ef::game
