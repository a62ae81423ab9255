/*
 * Keeps a body's settings in the component and mirrors them to a Box2D body while there is one.
 * state_ decides between the two: setters store the value and, when state_ is set, also pass it
 * on, while velocity and mass are then read from Box2D. Enabling and disabling add the body to the
 * PhysicsWorld and take it out.
 */
#include "engine/physics/body2d.h"

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace ef {
namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;

b2BodyType box2dType(BodyType t) {
    return t == BodyType::Static ? b2_staticBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}
}  // namespace

void Body2D::describe(ClassBuilder<Body2D>& c) {
    c.field("bodyType", &Body2D::type_)
        .field("mass", &Body2D::mass_)
        .field("linearDrag", &Body2D::linearDrag_)
        .field("angularDrag", &Body2D::angularDrag_)
        .field("gravityScale", &Body2D::gravityScale_)
        .field("fixedRotation", &Body2D::fixedRotation_);
}

void Body2D::onEnabled() {
    if (PhysicsWorld* w = runtime().system<PhysicsWorld>()) w->addBody(*this);
}

void Body2D::onDisabled() {
    if (state_) world_->removeBody(*this);
}

void Body2D::setBodyType(BodyType type) {
    type_ = type;
    if (!state_) return;
    state_->sync.body->SetType(box2dType(type));
    // Box2D recomputes the mass from the shapes when the type changes, so mass_ has to be applied
    // again.
    applyMass();
}

Vec2 Body2D::velocity() const {
    if (!state_) return velocity_;
    b2Vec2 v = state_->sync.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::setVelocity(Vec2 v) {
    if (!check(isFinite(v), "Body2D::setVelocity: velocity is not finite")) return;
    velocity_ = v;
    if (state_) state_->sync.body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Body2D::angularVelocity() const {
    return state_ ? state_->sync.body->GetAngularVelocity() * kDegrees : angularVelocity_;
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
    if (!check(isFinite(degreesPerSecond), "Body2D::setAngularVelocity: angular velocity is not finite")) return;
    angularVelocity_ = degreesPerSecond;
    // Box2D works in radians: 180 degrees per second goes in as about 3.14.
    if (state_) state_->sync.body->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void Body2D::addForce(Vec2 force) {
    // Without a simulated body the force is dropped, not stored. The true wakes a sleeping body,
    // which would otherwise ignore it.
    if (state_) state_->sync.body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Body2D::addImpulse(Vec2 impulse) {
    if (state_) state_->sync.body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

// While simulated this can differ from mass_: with mass_ 0 it comes from the shapes, and Box2D
// reports 0 for static and kinematic bodies.
float Body2D::mass() const { return state_ ? state_->sync.body->GetMass() : mass_; }

void Body2D::setMass(float kg) {
    if (!check(isFinite(kg) && kg >= 0, "Body2D::setMass: mass is negative or not finite")) return;
    mass_ = kg;
    if (state_) applyMass();
}

void Body2D::setGravityScale(float scale) {
    if (!check(isFinite(scale), "Body2D::setGravityScale: scale is not finite")) return;
    gravityScale_ = scale;
    if (state_) state_->sync.body->SetGravityScale(scale);
}

void Body2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!state_) return;
    state_->sync.body->SetFixedRotation(fixed);
    // SetFixedRotation() makes Box2D reset the mass data, which would lose mass_.
    applyMass();
}

void Body2D::setLinearDrag(float drag) {
    linearDrag_ = drag;
    if (state_) state_->sync.body->SetLinearDamping(drag);
}

void Body2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (state_) state_->sync.body->SetAngularDamping(drag);
}

// Mass from the scene (mass_ > 0) with the centre and inertia of the colliders'
// shapes; mass_ 0 leaves Box2D's mass from the shapes' areas.
void Body2D::applyMass() {
    b2Body* body = state_->sync.body;
    if (body->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes, so that no earlier override remains when mass_ is 0.
    body->ResetMassData();
    if (mass_ <= 0) return;
    b2MassData data;
    body->GetMassData(&data);
    // Inertia is proportional to mass: shapes with mass 4 and inertia 2 and a mass_ of 1 give
    // scale 0.25 and inertia 0.5. The test avoids a division by zero when the shapes have no mass.
    float scale = data.mass > 0 ? mass_ / data.mass : 0;
    data.mass = mass_;
    data.I = fixedRotation_ ? 0 : data.I * scale;
    body->SetMassData(&data);
}

}  // namespace ef
