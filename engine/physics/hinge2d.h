#pragma once
// A hinge (revolute joint) that pins the body of this object to another body,
// or to the world when `connectedBody` is unset. The object needs a Body2D.
// Scene fields:
//   connectedBody      the other body (unset: the world)
//   anchor             pivot in this object's local space
//   autoConnectedAnchor  true: the other side's anchor is the same world point
//   connectedAnchor    pivot in the connected object's local space (the world when unset)
//   useLimits, lowerAngle, upperAngle   rotation range in degrees, relative to the start pose
//   useMotor, motorSpeed (degrees/s), maxMotorTorque
//   collideConnected   whether the two bodies still collide with each other
#include "engine/core/component.h"

class b2Joint;

namespace ef {

class Body2D;
class PhysicsWorld;

class Hinge2D : public Component {
public:
    static constexpr const char* kClassName = "Hinge2D";
    static void describe(ClassBuilder<Hinge2D>& c);

    // Current angle of this body relative to the connected side, in degrees since the start pose.
    float angle() const;
    // Whether the joint exists (it is made in the first physics step once both bodies are simulated).
    bool connected() const { return joint_ != nullptr; }

    // These two reconnect the joint in the next physics step, from the poses then.
    void setConnectedBody(Body2D* body);
    void setAnchor(Vec2 local);
    void setLimits(bool use, float lowerDegrees, float upperDegrees);
    void setMotor(bool use, float degreesPerSecond, float maxTorque);

    void onEnabled() final;
    void onDisabled() final;

private:
    friend class PhysicsWorld;
    Ref<Body2D> connectedBody_;
    Vec2 anchor_;
    bool autoConnectedAnchor_ = true;
    Vec2 connectedAnchor_;
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    bool collideConnected_ = false;
    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
};

}  // namespace ef
