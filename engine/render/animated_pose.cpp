#include "engine/render/animated_pose.h"

namespace ef {

// TODO(animation): read Animator::pose() from the object once engine/animation has it.
bool animatedPose(const Object&, RenderPose&) { return false; }

}  // namespace ef
