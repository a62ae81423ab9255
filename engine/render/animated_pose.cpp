/*
 * Copies the current pose of an object's Animator into the form renderers use, provided that it
 * has a controller.
 */
#include "engine/render/animated_pose.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace ef {

bool animatedPose(const Object& object, RenderPose& out) {
    const Animator* animator = object.getComponent<Animator>();
    if (!animator || !animator->hasController()) return false;
    const AnimationPose& pose = animator->pose();
    // `frame` is a view, so the text behind it has to outlive its use.
    out.frame = pose.look;
    out.tint = pose.color;
    out.alpha = pose.alpha;
    out.scale = pose.scale;
    out.offset = pose.offset;
    return true;
}

}  // namespace ef
