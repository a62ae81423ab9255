#pragma once
// The framework's process-wide constants and slots.

namespace ef::game::Constant::Data {

// Build index that the loading screen loads next; never saved.
inline int NextSceneIndex = 0;

}  // namespace ef::game::Constant::Data
