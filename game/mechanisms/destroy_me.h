#pragma once
// A short-lived object that bursts, leaving its Effect, on a character or a
// burst marker (tag "pos"). Without `bongBong` it also ends aliveTime seconds
// after its first frame and boxes pass through it; with `bongBong` set boxes
// burst it too and it never ends by itself.
#include "engine/core/component.h"

namespace ef::game {

class DestroyMe : public Component {
public:
    static constexpr const char* kClassName = "DestroyMe";
    static void describe(ClassBuilder<DestroyMe>& c);

    float aliveTime = 0;  // seconds of life when bongBong is unset
    ObjectRef bongBong;   // optional: only its presence matters
    TemplateRef Effect;   // made where the object bursts

    // Destroys the object at once (scene and animation bindings).
    void PDesTroy();

    void onFrame() override;
    void onTriggerEnter(Collider2D& other) override;
};

}  // namespace ef::game
