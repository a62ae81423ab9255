/*
 * Holds the settings of a revolute joint and passes changes on to it while it exists. Enabling
 * registers the hinge with the physics world, which creates the joint in a later step and sets
 * joint_. Limits and motor values reach a live joint directly, while a new anchor or connected
 * body drops the joint so that the world builds another from the stored fields.
 */
#include "engine/physics/hinge2d.h"

#include <box2d/box2d.h>

#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/physics_world.h"

namespace ef {
namespace {
// Multiplying turns radians into degrees, dividing turns degrees into radians: 90 / kDegrees is
// about 1.571.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}  // namespace

void Hinge2D::describe(ClassBuilder<Hinge2D>& c) {
    c.field("connectedBody", &Hinge2D::connectedBody_)
        .field("anchor", &Hinge2D::anchor_)
        .field("autoConnectedAnchor", &Hinge2D::autoConnectedAnchor_)
        .field("connectedAnchor", &Hinge2D::connectedAnchor_)
        .field("useLimits", &Hinge2D::useLimits_)
        .field("lowerAngle", &Hinge2D::lowerAngle_)
        .field("upperAngle", &Hinge2D::upperAngle_)
        .field("useMotor", &Hinge2D::useMotor_)
        .field("motorSpeed", &Hinge2D::motorSpeed_)
        .field("maxMotorTorque", &Hinge2D::maxMotorTorque_)
        .field("collideConnected", &Hinge2D::collideConnected_);
}

float Hinge2D::angle() const {
    if (!joint_) return 0;
    // The cast holds because PhysicsWorld::connect creates revolute joints and nothing else.
    return static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kDegrees;
}

void Hinge2D::setConnectedBody(Body2D* body) {
    connectedBody_ = body;
    // Box2D cannot swap the bodies of an existing joint.
    if (world_) world_->disconnect(*this);
}

void Hinge2D::setAnchor(Vec2 local) {
    anchor_ = local;
    if (world_) world_->disconnect(*this);
}

void Hinge2D::setLimits(bool use, float lowerDegrees, float upperDegrees) {
    useLimits_ = use;
    lowerAngle_ = lowerDegrees;
    upperAngle_ = upperDegrees;
    // Without a joint the stored fields are enough, since connect copies them into the definition.
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->EnableLimit(use);
    j->SetLimits(lowerDegrees / kDegrees, upperDegrees / kDegrees);
}

void Hinge2D::setMotor(bool use, float degreesPerSecond, float maxTorque) {
    useMotor_ = use;
    motorSpeed_ = degreesPerSecond;
    maxMotorTorque_ = maxTorque;
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->EnableMotor(use);
    j->SetMotorSpeed(degreesPerSecond / kDegrees);
    j->SetMaxMotorTorque(maxTorque);
}

void Hinge2D::onEnabled() {
    if (PhysicsWorld* w = runtime().system<PhysicsWorld>()) w->addHinge(*this);
}

void Hinge2D::onDisabled() {
    if (world_) world_->removeHinge(*this);
    world_ = nullptr;
}

}  // namespace ef
