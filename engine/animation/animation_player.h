#pragma once
// Runs one AnimationController: parameter values, the current state and time
// of each layer, transitions, events and the pose. Knows nothing of objects;
// the Animator component wraps it.
//
// update(dt), for each layer in order: the first transition that holds (the
// layer's any-state transitions, then the current state's) moves to its target
// at its offset, consuming the triggers it tested; then the state's time
// advances by dt × speed and the clip events passed are reported. The pose
// starts neutral and each layer writes the properties its clip animates.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_pose.h"

namespace ef {

class AnimationPlayer {
public:
    AnimationPlayer() = default;
    explicit AnimationPlayer(std::shared_ptr<const AnimationController> controller) { reset(std::move(controller)); }

    // Starts `controller` afresh: default parameter values and states, time 0.
    void reset(std::shared_ptr<const AnimationController> controller);
    const std::shared_ptr<const AnimationController>& controller() const { return controller_; }

    // Parameters. An unknown name or a parameter of another type changes
    // nothing, reads as false / 0, and logs one warning per name.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getTrigger(std::string_view name) const;

    // Enters `state` (short or full name) of `layer` at `normalizedTime` of its
    // clip. False, with a warning, when there is no such layer or state.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // Advances by `dt` seconds; `events` is cleared and receives the events
    // passed, in order. The pointers stay valid while the controller lives.
    void update(float dt, std::vector<const AnimationEvent*>& events);

    const AnimationPose& pose() const { return pose_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Full name of the current state ("Base Layer.Run"); empty without a machine or layer.
    const std::string& currentStateName(int layer = 0) const;
    // Whether the current state has this full or short name.
    bool isName(std::string_view name, int layer = 0) const;
    // Elapsed state time over clip length: 0.5 half way, 2.25 in the third loop.
    float normalizedTime(int layer = 0) const;

private:
    struct LayerState {
        int state = 0;
        double elapsed = 0;  // seconds of clip time since the state began
    };
    struct Value {
        float number = 0;  // Float and Int
        bool flag = false; // Bool and Trigger
    };

    int parameter(std::string_view name, ParameterType type) const;  // -1 (and a warning) if none
    bool holds(const AnimationTransition& t, int layer) const;
    const AnimationTransition* choose(int layer) const;
    void take(const AnimationTransition& t, int layer);
    const AnimationState& stateOf(int layer) const;
    const AnimationClip& clipOf(int layer) const;

    std::shared_ptr<const AnimationController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    AnimationPose pose_;
    mutable std::vector<std::string> warned_;
};

}  // namespace ef
