#pragma once
// What an animation does to a renderer this frame: the frame (of the look) or
// the look file to draw, a colour multiplier, alpha, scale and offset.
//
// Wiring point: animatedPose() reads the object's Animator::pose() once the
// animation module provides it; until then it reports no pose.
#include <string_view>

#include "engine/core/math.h"

namespace ef {

class Object;

struct RenderPose {
    std::string_view frame;  // a frame name, or a look path ending in ".json"; empty: unchanged
    Color tint;              // multiplied into the renderer's colour
    float alpha = 1;
    Vec2 scale{1, 1};
    Vec2 offset;             // local units, before the object's rotation and scale
};

// False (and `out` untouched) when no animation poses the object.
bool animatedPose(const Object& object, RenderPose& out);

}  // namespace ef
