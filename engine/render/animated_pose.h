#pragma once
// What an animation does to a renderer this frame (from the object's Animator):
// the frame (of the look) or the look file to draw, a colour multiplier,
// alpha, scale and offset.
#include <string_view>

#include "engine/core/math.h"

namespace ef {

class Object;

struct RenderPose {
    std::string_view frame;  // a frame name, or a look path ending in ".json"; empty: unchanged
    Color tint;              // multiplied into the renderer's colour
    float alpha = 1;
    Vec2 scale{1, 1};
    Vec2 offset;             // world units added to the drawn position
};

// False (and `out` untouched) when no animation state machine runs on the object.
bool animatedPose(const Object& object, RenderPose& out);

}  // namespace ef
