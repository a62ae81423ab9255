#pragma once
// What a collision report tells each of the two objects involved.
#include <vector>

#include "engine/core/math.h"

namespace ef {

class Body2D;
class Collider2D;
class Object;

struct Contact2D {
    Vec2 point;              // world position
    Vec2 normal;             // unit surface normal, pointing toward the receiving object
    float separation = 0;    // negative while overlapping
    float normalImpulse = 0; // impulse the solver applied in the last step
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the receiver's own collider
    Collider2D* otherCollider = nullptr;
    Object* otherObject = nullptr;        // the object of otherCollider
    Body2D* otherBody = nullptr;          // the body otherCollider hangs on; null when it has none
    std::vector<Contact2D> contacts;      // in the manifold's order; empty in end reports
    bool enabled = true;                  // false when the contact was switched off before solving

    std::size_t contactCount() const { return contacts.size(); }
};

}  // namespace ef
