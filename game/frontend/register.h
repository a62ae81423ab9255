#pragma once
// Registers the front end's component classes (scene files name them).

namespace ef::game {

void registerFrontendComponents();

}  // namespace ef::game
