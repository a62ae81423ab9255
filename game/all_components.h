#pragma once
// Registers every component class of the runtime and the game, so scene files
// can name them. The game executable and the content tool call it once.

namespace ef::game {

void registerAllComponents();

}  // namespace ef::game
