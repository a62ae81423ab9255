#pragma once
// Parameters and states shared by the animation machines of both characters.
namespace ef::game::anim {

inline constexpr const char* kIsRun = "isRun";  // bool: running
inline constexpr const char* kRbY = "rbY";      // float: vertical speed of the body
inline constexpr const char* kIsDie = "isDie";  // bool: death animation, ends by calling pDie
inline constexpr const char* kIsVic = "isVic";  // bool: victory at the door, ends by calling pVic
inline constexpr const char* kFireIdle = "FireIdle";
inline constexpr const char* kIceIdle = "IceIdle";

}  // namespace ef::game::anim
