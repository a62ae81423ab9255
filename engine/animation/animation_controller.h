#pragma once
// An animation state machine as data (content/animations/*.json, format in
// docs/content-formats.md): parameters, clips, and layers of states joined by
// transitions. Immutable once loaded; AnimationPlayer runs it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"

namespace ef {

enum class ParameterType { Bool, Float, Int, Trigger };
const char* parameterTypeName(ParameterType type);

struct AnimationParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultNumber = 0;  // Float and Int
    bool defaultBool = false; // Bool (triggers start unset)
};

enum class CompareOp { Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual };

// One test of a transition. Triggers hold when set; bool, float and int
// parameters compare against `value` (bools as 0 or 1).
struct AnimationCondition {
    int parameter = 0;  // index into AnimationController::parameters
    CompareOp op = CompareOp::Equal;
    float value = 0;
};

struct AnimationTransition {
    int target = 0;  // state index in the same layer
    std::vector<AnimationCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state at which it may leave
    float offset = 0;    // normalized time the target starts at
    bool toSelf = false; // any-state transitions only: may re-enter the current state
};

struct AnimationState {
    std::string name;      // "Run"
    std::string fullName;  // "Base Layer.Run"
    int clip = 0;          // index into AnimationController::clips
    float speed = 1;
    std::vector<AnimationTransition> transitions;
};

struct AnimationLayer {
    std::string name;  // "Base Layer"
    int defaultState = 0;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> anyState;  // tried before the current state's own

    int findState(std::string_view name) const;  // short or full name; -1 if none
};

struct AnimationController {
    std::string source;  // content-relative path it was read from
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimationLayer> layers;

    int findParameter(std::string_view name) const;  // -1 if none

    // Throws ContentError naming `source` and the place of the fault.
    static std::shared_ptr<const AnimationController> fromJson(const nlohmann::json& file, std::string source);
    static std::shared_ptr<const AnimationController> load(std::string_view contentPath);
};

}  // namespace ef
