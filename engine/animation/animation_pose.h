#pragma once
// What an animation state machine shows this frame; the renderer applies it on
// top of the sprite's own values (neutral values change nothing).
#include <string_view>

#include "engine/core/math.h"

namespace ef {

struct AnimationPose {
    // From the current clip's frames: a frame name of the sprite's look, or a
    // look path ending in ".json"; empty: the sprite keeps its own. Points into
    // the machine's data, which the Animator keeps.
    std::string_view look;
    Color color{1, 1, 1, 1};  // multiplies the sprite's colour
    float alpha = 1;          // multiplies the sprite's alpha (after `color`)
    Vec2 scale{1, 1};         // multiplies the object's drawn size
    Vec2 offset{0, 0};        // world units added to the drawn position

    bool operator==(const AnimationPose&) const = default;
};

}  // namespace ef
