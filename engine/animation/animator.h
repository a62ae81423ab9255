#pragma once
// The animation state machine of an object. Field `controller` names the
// machine's file; the AnimationSystem advances every live, enabled Animator
// after the late hooks. Switched off (setEnabled(false)), it holds its pose,
// its time and its events; parameters and play() still take effect.
//
// Clip events call the named method on every component of the object that
// registered it (ClassBuilder::method, or ::sequence, which starts it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/field_type.h"

namespace ef {

class Animator : public Component {
public:
    static constexpr const char* kClassName = "Animator";
    static void describe(ClassBuilder<Animator>& c);

    AnimationRef controller;

    void onCreated() override;

    // Loads the machine named by `ref` (replacing the current one) and starts it afresh.
    void setController(AnimationRef ref);
    void setController(std::shared_ptr<const AnimationController> machine);
    bool hasController() const { return player_.controller() != nullptr; }

    void setBool(std::string_view name, bool value) { player_.setBool(name, value); }
    void setFloat(std::string_view name, float value) { player_.setFloat(name, value); }
    void setInteger(std::string_view name, int value) { player_.setInteger(name, value); }
    void setTrigger(std::string_view name) { player_.setTrigger(name); }
    void resetTrigger(std::string_view name) { player_.resetTrigger(name); }
    bool getBool(std::string_view name) const { return player_.getBool(name); }
    float getFloat(std::string_view name) const { return player_.getFloat(name); }
    int getInteger(std::string_view name) const { return player_.getInteger(name); }
    bool getTrigger(std::string_view name) const { return player_.getTrigger(name); }

    // Enters a state (short or full name) at a normalized time of its clip.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0) {
        return player_.play(state, layer, normalizedTime);
    }
    const std::string& currentStateName(int layer = 0) const { return player_.currentStateName(layer); }
    bool isName(std::string_view name, int layer = 0) const { return player_.isName(name, layer); }
    float normalizedTime(int layer = 0) const { return player_.normalizedTime(layer); }

    // What the renderer draws this frame.
    const AnimationPose& pose() const { return player_.pose(); }

    // Advances by `dt` and calls the events passed (the AnimationSystem's work).
    void advance(float dt);

private:
    void dispatch(const AnimationEvent& event, const std::string& source);

    AnimationPlayer player_;
    std::vector<const AnimationEvent*> events_;  // reused every frame
    std::vector<std::string> unanswered_;        // event methods already warned about
};

}  // namespace ef
