/*
 * Builds an animation controller from JSON held in the code, so tests need no content file. One
 * function returns a fresh document that a caller may change before loading it, and the other
 * loads it unchanged as a controller. Tests depend on its times and arguments, so changing a
 * number here changes the counts they expect.
 */
#pragma once
// A small state machine that exercises every kind of parameter, transition and track.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_controller.h"

namespace ef::test {

// The run clip loops every 0.5 s with step at 0.25 s and argument 2, so one second in Run adds 4.
// pDie sits at the end of a clip without a loop and so comes once. Jump leaves by exit time
// instead of a parameter and enters Idle at 0.5, beyond the onIdleStart event at 0. In the second
// layer lives starts at 3, so Calm gives way to Hurt only once a test lowers it.
inline nlohmann::json machineJson() {
    return nlohmann::json::parse(R"({
      "format": "ef-animation", "version": 1,
      "parameters": [
        {"name": "isRun", "type": "bool"},
        {"name": "rbY", "type": "float"},
        {"name": "isDie", "type": "bool"},
        {"name": "lives", "type": "int", "default": 3},
        {"name": "Jump", "type": "trigger"}
      ],
      "clips": {
        "idle": {"length": 1, "loop": true,
                 "frames": [{"time": 0, "look": "idle_0"}, {"time": 0.5, "look": "idle_1"}],
                 "events": [{"time": 0, "method": "onIdleStart"}]},
        "run": {"length": 0.5, "loop": true,
                "tracks": {"alpha": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
                           "color": {"step": true, "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 0.25, "value": [0, 0, 1, 0.5]}]}},
                "events": [{"time": 0.25, "method": "step", "arg": 2}]},
        "jump": {"length": 0.4, "tracks": {"scale": {"keys": [{"time": 0, "value": [1, 2]}, {"time": 0.4, "value": [1, 1]}]}}},
        "die": {"length": 1, "events": [{"time": 1, "method": "pDie"}]},
        "calm": {"length": 1, "loop": true},
        "hurt": {"length": 0.2, "loop": true, "tracks": {"offset": {"keys": [{"time": 0, "value": [0.5, 0]}]}}}
      },
      "layers": [
        {"name": "Base Layer", "default": "Idle",
         "states": [
           {"name": "Idle", "clip": "idle", "transitions": [
             {"to": "Run", "when": [{"param": "isRun", "op": "==", "value": true}]},
             {"to": "Jump", "when": [{"param": "Jump"}]}]},
           {"name": "Run", "clip": "run", "speed": 1, "transitions": [
             {"to": "Idle", "when": [{"param": "isRun", "op": "!=", "value": true}]},
             {"to": "Jump", "when": [{"param": "Jump"}, {"param": "rbY", "op": "<", "value": 0.5}]}]},
           {"name": "Jump", "clip": "jump", "transitions": [{"to": "Idle", "exitTime": 1, "offset": 0.5}]},
           {"name": "Die", "clip": "die"}
         ],
         "anyState": [{"to": "Die", "when": [{"param": "isDie", "op": "==", "value": true}]}]},
        {"name": "Overlay", "states": [
           {"name": "Calm", "clip": "calm", "transitions": [{"to": "Hurt", "when": [{"param": "lives", "op": "<", "value": 3}]}]},
           {"name": "Hurt", "clip": "hurt"}]}
      ]
    })");
}

// Each call parses the document again, so callers do not share a controller. The name passed here
// is the one log messages show, and a test compares it word for word.
inline std::shared_ptr<const AnimationController> machine() { return AnimationController::fromJson(machineJson(), "fixture.json"); }

}  // namespace ef::test
