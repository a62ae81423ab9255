/*
 * Connects a player to its object: a controller comes in through setController(), and each
 * advance() updates the player, then hands the collected events one by one to dispatch(). That
 * looks up the event's method by name on the object's components and calls it or starts it as a
 * sequence. Receivers run in the middle of advance(), so they may disable the animator or swap its
 * machine while events are still waiting.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animation_system.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef {

void Animator::describe(ClassBuilder<Animator>& c) { c.field("controller", &Animator::controller); }

void Animator::onCreated() {
    static bool warned = false;
    if (auto* system = runtime().system<AnimationSystem>()) system->add(*this);
    else if (!std::exchange(warned, true)) log::warning("no animation system: animators stand still", "animation");
    // A machine set before this hook runs is kept; the field is loaded only when there is none.
    if (controller && !hasController()) setController(controller);
}

void Animator::setController(AnimationRef ref) {
    controller = std::move(ref);
    if (!controller) {
        // The typed empty pointer selects the other overload, which resets the player to no
        // machine.
        setController(std::shared_ptr<const AnimationController>());
        return;
    }
    // The system's cache is preferred; without a system, the file is read directly for this
    // animator alone.
    if (auto* system = runtime().system<AnimationSystem>()) {
        setController(system->load(controller.path));
        return;
    }
    try {
        setController(AnimationController::load(controller.path));
    } catch (const ContentError& e) {
        log::error(e.what(), "animation");
        setController(std::shared_ptr<const AnimationController>());
    }
}

void Animator::setController(std::shared_ptr<const AnimationController> machine) { player_.reset(std::move(machine)); }

void Animator::advance(float dt) {
    // Events may replace the machine; keep the one whose events are listed.
    std::shared_ptr<const AnimationController> machine = player_.controller();
    player_.update(dt, events_);
    for (const AnimationEvent* e : events_) {
        // Tested before each event because the previous receiver may have ended or disabled this
        // animator; the remaining events are then dropped.
        if (!object().live() || !isActiveAndEnabled()) break;
        dispatch(*e, machine->source);
    }
}

void Animator::dispatch(const AnimationEvent& event, const std::string& source) {
    bool answered = false;
    const auto& components = object().components();
    // A receiver may add components; index, and stop at the ones present now.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components[i];
        const MethodInfo* m = c.classInfo().findMethod(event.method);
        if (!m) continue;
        answered = true;
        if (m->isSequence()) {
            c.startSequence(event.method);
        } else if (m->arg == ArgKind::Float && std::holds_alternative<int>(event.arg)) {
            // An int argument is widened for a method that takes a float: 3 arrives as 3.0f.
            m->call(c, static_cast<float>(std::get<int>(event.arg)));
        } else {
            m->call(c, event.arg);
        }
    }
    // One receiver is enough to count as answered. Otherwise each method name is reported once per
    // animator, even if the machine changes later.
    if (answered || std::find(unanswered_.begin(), unanswered_.end(), event.method) != unanswered_.end()) return;
    unanswered_.push_back(event.method);
    log::warning("animation event \"" + event.method + "\" of " + source + " has no receiver on \"" +
                     object().name() + "\"",
                 "animation");
}

}  // namespace ef
