#pragma once
// Conditions on the level's state, as input scripts write them ("until fire x >
// 12.5", "expect diamonds = 0"):
//
//   [not] WHO x|y OP NUMBER     WHO: fire, ice, or active (the one with the input)
//   [not] diamonds|deaths OP NUMBER
//   [not] [WHO] grounded|dead|door     door: has entered the open door; WHO defaults to active
//   [not] won
//
// OP is one of < <= > >= = !=.
#include <functional>
#include <string_view>

#include "game/level/level_probe.h"

namespace ef::game {

using LevelCondition = std::function<bool(const LevelState&)>;

// Throws std::invalid_argument naming what it cannot read.
LevelCondition compileLevelCondition(std::string_view text);

}  // namespace ef::game
