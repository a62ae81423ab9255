#pragma once
// Tags the level-play code compares (exact, case-sensitive).
namespace ef::game::tags {

inline constexpr const char* kFire = "Player";         // the fire character
inline constexpr const char* kIce = "PlayerIce";       // the ice character
inline constexpr const char* kBox = "box";             // pushable boxes
inline constexpr const char* kWater = "watter";        // water pool: kills the fire character
inline constexpr const char* kFirePool = "Fire";       // fire pool: kills the ice character
inline constexpr const char* kPoison = "black";        // poison pool: kills both
inline constexpr const char* kSnow = "snow";
inline constexpr const char* kFreeze = "freeze";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kBurstMarker = "pos";

}  // namespace ef::game::tags
