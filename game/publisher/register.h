#pragma once
// Registers the publisher framework's component classes (scene files name them).

namespace ef::game {

void registerPublisherComponents();

}  // namespace ef::game
