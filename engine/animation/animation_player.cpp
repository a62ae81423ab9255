/*
 * Holds the changing half of a running state machine; the shared controller is only read. values_
 * and layers_ run parallel to the controller's parameters and layers, so one index serves both
 * sides, and reset() rebuilds them together. In update(), choose() looks for a transition through
 * holds() without changing anything, then take() applies it before time advances. Setters only
 * write values_, so they can move a layer to another state no earlier than the next update(),
 * while play() moves it at once.
 */
#include "engine/animation/animation_player.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ef {

namespace {

// Equality is exact, with no tolerance, so Equal and NotEqual suit bools (passed as 0 or 1) and
// ints better than computed floats.
bool compare(float a, CompareOp op, float b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Greater: return a > b;
        case CompareOp::Less: return a < b;
        case CompareOp::GreaterEqual: return a >= b;
        case CompareOp::LessEqual: return a <= b;
    }
    return false;
}

// currentStateName() returns a reference, so its empty answer needs storage that outlives the
// call.
const std::string kNoName;

}  // namespace

// A null controller leaves layers_ empty, so layerCount() is 0 and the range checks of the public
// queries also cover the case without a machine. warned_ is kept: a name already reported stays
// quiet under the next controller too.
void AnimationPlayer::reset(std::shared_ptr<const AnimationController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    layers_.clear();
    pose_ = {};
    if (!controller_) return;
    for (const AnimationParameter& p : controller_->parameters) values_.push_back({p.defaultNumber, p.defaultBool});
    for (const AnimationLayer& l : controller_->layers) layers_.push_back({l.defaultState, 0.0});
}

int AnimationPlayer::parameter(std::string_view name, ParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->findParameter(name);
    if (i >= 0 && controller_->parameters[i].type == type) return i;
    // Keyed by name alone: after a warning for "speed" asked as Bool, a failed lookup of "speed"
    // as Float logs nothing.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        log::warning(controller_->source + " has no " + parameterTypeName(type) + " parameter \"" + std::string(name) + "\"",
                     "animation");
    }
    return -1;
}

void AnimationPlayer::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, ParameterType::Bool); i >= 0) values_[i].flag = value;
}

void AnimationPlayer::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, ParameterType::Float); i >= 0) values_[i].number = value;
}

void AnimationPlayer::setInteger(std::string_view name, int value) {
    // Ints share the float slot, which holds whole numbers exactly up to 16777216 in magnitude.
    if (int i = parameter(name, ParameterType::Int); i >= 0) values_[i].number = static_cast<float>(value);
}

void AnimationPlayer::setTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[i].flag = true;
}

void AnimationPlayer::resetTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger); i >= 0) values_[i].flag = false;
}

bool AnimationPlayer::getBool(std::string_view name) const {
    int i = parameter(name, ParameterType::Bool);
    return i >= 0 && values_[i].flag;
}

float AnimationPlayer::getFloat(std::string_view name) const {
    int i = parameter(name, ParameterType::Float);
    return i >= 0 ? values_[i].number : 0.0f;
}

int AnimationPlayer::getInteger(std::string_view name) const {
    int i = parameter(name, ParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[i].number) : 0;
}

bool AnimationPlayer::getTrigger(std::string_view name) const {
    int i = parameter(name, ParameterType::Trigger);
    return i >= 0 && values_[i].flag;
}

// Jumps without testing any condition and leaves set triggers as they are.
bool AnimationPlayer::play(std::string_view state, int layer, float normalizedTime) {
    std::string what = controller_ ? controller_->source : std::string("an animator without a machine");
    if (layer < 0 || layer >= layerCount()) {
        log::warning(what + " has no layer " + std::to_string(layer), "animation");
        return false;
    }
    int s = controller_->layers[layer].findState(state);
    if (s < 0) {
        log::warning(what + " has no state \"" + std::string(state) + "\" in layer " + std::to_string(layer), "animation");
        return false;
    }
    layers_[layer].state = s;
    // The state is assigned first because clipOf() reads it. With a 0.8 s clip, 0.5 gives 0.4 s
    // elapsed; negative times start at 0.
    layers_[layer].elapsed = static_cast<double>(std::max(0.0f, normalizedTime)) * clipOf(layer).length;
    return true;
}

bool AnimationPlayer::holds(const AnimationTransition& t, int layer) const {
    // Elapsed time is not wrapped at the clip's end, so with an exitTime of 0.75 a state at 1.2,
    // in its second loop, still passes this test.
    if (t.hasExitTime && normalizedTime(layer) < t.exitTime) return false;
    for (const AnimationCondition& c : t.conditions) {
        const AnimationParameter& p = controller_->parameters[c.parameter];
        const Value& v = values_[c.parameter];
        // A trigger's op and value are ignored; only its flag counts.
        bool ok = p.type == ParameterType::Trigger ? v.flag
                  : p.type == ParameterType::Bool  ? compare(v.flag ? 1.0f : 0.0f, c.op, c.value)
                                                   : compare(v.number, c.op, c.value);
        if (!ok) return false;
    }
    // Also reached with an empty condition list: such a transition holds at once, or as soon as
    // its exit time is met.
    return true;
}

// Triggers are unset before the next layer chooses, so one consumed by layer 0 no longer holds for
// layer 1 in the same update.
void AnimationPlayer::take(const AnimationTransition& t, int layerIndex) {
    for (const AnimationCondition& c : t.conditions)
        if (controller_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter].flag = false;
    LayerState& layer = layers_[layerIndex];
    layer.state = t.target;
    // clipOf() now means the target's clip: an offset of 0.25 into a 2 s clip starts at 0.5 s.
    layer.elapsed = static_cast<double>(t.offset) * clipOf(layerIndex).length;
}

const AnimationState& AnimationPlayer::stateOf(int layer) const {
    return controller_->layers[layer].states[layers_[layer].state];
}

const AnimationClip& AnimationPlayer::clipOf(int layer) const { return controller_->clips[stateOf(layer).clip]; }

// The result points into the controller's data, so it stays valid while take() changes the layer's
// state. Without the toSelf test, an any-state transition whose conditions stay true would restart
// its own target on each update.
const AnimationTransition* AnimationPlayer::choose(int layerIndex) const {
    int current = layers_[layerIndex].state;
    for (const AnimationTransition& t : controller_->layers[layerIndex].anyState)
        if ((t.toSelf || t.target != current) && holds(t, layerIndex)) return &t;
    for (const AnimationTransition& t : stateOf(layerIndex).transitions)
        if (holds(t, layerIndex)) return &t;
    return nullptr;
}

void AnimationPlayer::update(float dt, std::vector<const AnimationEvent*>& events) {
    // Cleared before the null check, so a caller without a machine doesn't see the previous events
    // again.
    events.clear();
    if (!controller_) return;
    pose_ = {};
    for (int li = 0; li < layerCount(); ++li) {
        // At most one transition per layer and update; a chain of states whose conditions all hold
        // takes one update per step.
        if (const AnimationTransition* t = choose(li)) take(*t, li);
        LayerState& ls = layers_[li];
        const AnimationClip& clip = clipOf(li);
        // Read after take(), so events are collected from the new state's offset, not from the
        // time of the state just left.
        double from = ls.elapsed;
        ls.elapsed += static_cast<double>(dt) * stateOf(li).speed;
        clip.collectEvents(from, ls.elapsed, events);
        clip.apply(ls.elapsed, pose_);
    }
}

const std::string& AnimationPlayer::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return kNoName;
    return stateOf(layer).fullName;
}

bool AnimationPlayer::isName(std::string_view name, int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    const AnimationState& s = stateOf(layer);
    return s.fullName == name || s.name == name;
}

float AnimationPlayer::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return static_cast<float>(layers_[layer].elapsed / clipOf(layer).length);
}

}  // namespace ef
