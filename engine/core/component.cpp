/*
 * Switches components on and off and forwards sequences and delayed calls to the runtime, passing
 * the component along as their owner. Only setEnabled keeps state here: its flags pair each
 * onEnabled with one onDisabled.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"

namespace ef {

ObjectId idOf(const Object& object) { return object.id(); }
ObjectId idOf(const Component& component) { return component.object().id(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Set before the activity check, so it is also recorded for an object that is inactive now.
    if (enabled) object_->runtime().startsMayBeDue_ = true;
    if (!object_->activeInHierarchy()) return;
    if (enabled && createdHookRan_ && !enabledHookRan_) {
        // The flag changes before the hook runs, so a setEnabled(false) made inside onEnabled
        // still gets its onDisabled.
        enabledHookRan_ = true;
        onEnabled();
    } else if (!enabled && enabledHookRan_) {
        enabledHookRan_ = false;
        onDisabled();
    }
}

SequenceHandle Component::startSequence(Sequence sequence, std::string name) {
    return runtime().startSequence(*this, std::move(sequence), std::move(name));
}

bool Component::startSequence(std::string_view registeredName) {
    const MethodInfo* m = class_->findMethod(registeredName);
    // A name registered as a plain method counts as unknown here too.
    if (!m || !m->isSequence()) return false;
    // The registered name is passed on so that stopSequence(name) can find the sequence.
    startSequence(m->sequence(*this), std::string(registeredName));
    return true;
}

void Component::stopSequence(SequenceHandle handle) { runtime().stopSequence(*this, handle); }
void Component::stopSequence(std::string_view name) { runtime().stopSequence(*this, name); }
void Component::stopAllSequences() { runtime().stopAllSequences(*this); }

void Component::invoke(std::string_view method, float delaySeconds) { runtime().invoke(*this, method, delaySeconds); }
void Component::cancelInvoke(std::string_view method) { runtime().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return runtime().isInvoking(*this, method); }

}  // namespace ef
