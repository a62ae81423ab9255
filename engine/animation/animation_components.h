#pragma once
// Registers the animation component class (Animator) with the class registry.
namespace ef {

void registerAnimationComponents();

}  // namespace ef
