#pragma once
// A 2D rigid body on an object. Colliders on the object and on its children
// (down to the next body) hang on it. Scene fields:
//   bodyType (Dynamic, Kinematic, Static), mass (kg, 0: from the collider areas),
//   linearDrag, angularDrag, gravityScale, fixedRotation.
#include <array>

#include "engine/core/component.h"

namespace ef {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr const char* kName = "BodyType";
    static constexpr std::array kValues{"Dynamic", "Kinematic", "Static"};
};

class Body2D : public Component {
public:
    static constexpr const char* kClassName = "Body2D";
    static void describe(ClassBuilder<Body2D>& c);

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    // The kinematic switch: kinematic, or dynamic again.
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);

    // A force for the next physics step only (newtons, at the centre of mass).
    void addForce(Vec2 force);
    // An instant change of momentum (newton-seconds, at the centre of mass).
    void addImpulse(Vec2 impulse);

    float mass() const;  // the body's mass as simulated
    void setMass(float kg);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    // Whether the body takes part in the simulation (enabled on an active object
    // while a physics world runs).
    bool simulated() const { return state_ != nullptr; }

    void onEnabled() final;
    void onDisabled() final;

private:
    friend class PhysicsWorld;
    void applyMass();

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    Vec2 velocity_;            // kept while not simulated
    float angularVelocity_ = 0;
    PhysicsWorld* world_ = nullptr;
    detail::BodyState* state_ = nullptr;
};

}  // namespace ef
