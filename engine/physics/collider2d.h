#pragma once
// Base of the 2D colliders. A collider hangs on the nearest body up its parent
// chain, or on a static body of its own. Switching it off (disabling the
// component or deactivating its object) ends its contacts, with end reports.
// Sizes scale with the object's lossy scale (absolute values); offsets follow
// the signed scale, so a mirrored object mirrors its offsets.
// Scene fields shared by every collider: offset, isTrigger, friction, bounce.
#include <vector>

#include "engine/core/check.h"
#include "engine/core/component.h"

namespace ef {

class Body2D;
class PhysicsWorld;
class ShapeSet;
struct ShapeFrame;
namespace detail {
struct ColliderState;
}

class Collider2D : public Component {
public:
    Vec2 offset() const { return offset_; }
    // Setters take effect at once (ray casts see them before the next step).
    void setOffset(Vec2 offset) {
        if (!check(isFinite(offset), "Collider2D::setOffset: offset is not finite")) return;
        offset_ = offset;
        shapeChanged();
    }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) {
        trigger_ = trigger;
        shapeChanged();
    }
    float friction() const { return friction_; }
    void setFriction(float friction) {
        if (!check(isFinite(friction) && friction >= 0, "Collider2D::setFriction: friction is negative or not finite")) return;
        friction_ = friction;
        shapeChanged();
    }
    float bounce() const { return bounce_; }
    void setBounce(float bounce) {
        if (!check(isFinite(bounce) && bounce >= 0, "Collider2D::setBounce: bounce is negative or not finite")) return;
        bounce_ = bounce;
        shapeChanged();
    }

    // The body this collider hangs on; null when it has a static body of its own
    // or is not simulated.
    Body2D* attachedBody() const;

    // Adds the collider's shapes, placed through `frame`.
    virtual void buildShapes(const ShapeFrame& frame, ShapeSet& out) const = 0;
    // Appends the values the shapes are built from; a change rebuilds them.
    virtual void shapeParams(std::vector<float>& out) const = 0;

    void onEnabled() final;
    void onDisabled() final;
    void onDestroyed() final;

protected:
    // Rebuilds the shapes now if the collider is simulated (else they are built when it is).
    void shapeChanged();

    template <class T>
    static void describeCommon(ClassBuilder<T>& c) {
        c.field("offset", static_cast<Vec2 T::*>(&Collider2D::offset_))
            .field("isTrigger", static_cast<bool T::*>(&Collider2D::trigger_))
            .field("friction", static_cast<float T::*>(&Collider2D::friction_))
            .field("bounce", static_cast<float T::*>(&Collider2D::bounce_));
    }

private:
    friend class PhysicsWorld;
    Vec2 offset_;
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounce_ = 0;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderState* state_ = nullptr;
};

}  // namespace ef
