#pragma once
// Delivers a host message by name: the first active object named
// `message.object` gets `message.method` called, with the string argument, on
// each of its components that registers a method of that name taking a string.
// Input scripts and the host shells reach the framework's receiver this way.
#include "engine/core/runtime.h"
#include "host/host_inbox.h"

namespace ef::game {

// False, with a warning, when no such object or method exists.
bool SendHostMessage(Runtime& runtime, const host::HostMessage& message);

}  // namespace ef::game
