#pragma once
// Registers the level mechanisms (levers, pressure switches, lasers, patrols,
// bubbles and timed objects, snow throwers, vanishing boxes, updrafts) with the
// class registry, and their rule with the content check.

namespace ef::game {

void registerMechanismComponents();

}  // namespace ef::game
