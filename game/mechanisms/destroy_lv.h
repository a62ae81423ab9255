#pragma once
// A short-lived object that ends aliveTime whole seconds after its first frame,
// leaving its Effect.
#include "engine/core/component.h"

namespace ef::game {

class DestroyLv : public Component {
public:
    static constexpr const char* kClassName = "DestroyLv";
    static void describe(ClassBuilder<DestroyLv>& c);

    int aliveTime = 0;   // whole seconds of life
    TemplateRef Effect;  // made where the object ends

    // Makes the effect and destroys the object; called by name after aliveTime.
    void call();

    void onStart() override;
};

}  // namespace ef::game
