#pragma once
// Registers the component classes of online play (scene files name them).

namespace ef::game {

void registerOnlineComponents();

}  // namespace ef::game
