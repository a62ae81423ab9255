/*
 * Registers Animator, the animation component class, with the global registry.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"

namespace ef {

void registerAnimationComponents() { ClassRegistry::global().ensure<Animator>(); }

}  // namespace ef
