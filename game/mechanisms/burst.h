#pragma once
// Ends a short-lived object: its effect (when there is one) is made where the
// object stands, and the object is destroyed at once.
#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace ef::game {

inline void burst(Component& c, const TemplateRef& effect) {
    const Transform& t = c.transform();
    if (effect) c.runtime().instantiate(effect, t.position(), t.rotation());
    c.runtime().destroy(c.object());
}

}  // namespace ef::game
