#pragma once
// Base of every behaviour. The runtime calls the hooks below in the order
// documented in docs/architecture.md ("The frame").
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace ef {

class ClassInfo;
class Collider2D;
struct Collision2D;
class TriggerVolume3D;
struct PointerEvent;

// The per-frame hooks the runtime calls over lists of only the components whose
// class overrides them.
enum class FrameHook { Frame, LateFrame, PhysicsStep };
inline constexpr std::size_t kFrameHookCount = 3;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Runtime& runtime() const { return object_->runtime(); }
    const ClassInfo& classInfo() const { return *class_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
    bool started() const { return started_; }

    // Lifecycle.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onApplicationPause(bool paused) {}

    // Physics reports.
    virtual void onCollisionBegin(const Collision2D& c) {}
    virtual void onCollisionContinue(const Collision2D& c) {}
    virtual void onCollisionEnd(const Collision2D& c) {}
    virtual void onTriggerEnter(Collider2D& other) {}
    virtual void onTriggerStay(Collider2D& other) {}
    virtual void onTriggerLeave(Collider2D& other) {}
    virtual void onTriggerEnter3D(TriggerVolume3D& other) {}

    // Pointer events on the user-interface control this component sits on.
    virtual void onPointerDown(const PointerEvent& e) {}
    virtual void onPointerUp(const PointerEvent& e) {}

    // Timed sequences; `name` lets stopSequence(name) find it later.
    SequenceHandle startSequence(Sequence sequence, std::string name = {});
    // Starts a sequence registered with ClassBuilder::sequence; false if unknown.
    bool startSequence(std::string_view registeredName);
    void stopSequence(SequenceHandle handle);
    void stopSequence(std::string_view name);
    void stopAllSequences();

    // Calls a registered method by name after `delaySeconds` of game time.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool createdHookRan_ = false;
    bool enabledHookRan_ = false;  // onEnabled ran without a matching onDisabled
    std::size_t slot_ = 0;         // index in the runtime's component list
    std::size_t hookSlots_[kFrameHookCount] = {};  // index in each hook list the class is on
};

}  // namespace ef

// Component users also get the class registry and Object's template members.
#include "engine/core/class_registry.h"
