#pragma once
// Shared pieces of the contact and trigger reports: the two sides of a pair,
// its life cycle and who receives a report.
#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/physics/physics_state.h"

namespace ef::detail {

// One side of a reported pair. Pointers are valid while `object` is alive
// (components live as long as their object).
struct PairSide {
    Collider2D* collider = nullptr;
    std::uint64_t serial = 0;
    ObjectId object;      // the collider's object
    ObjectId bodyObject;  // the object of the body it hangs on, when that is another object
    Body2D* body = nullptr;

    static PairSide of(const ColliderState& s);
    Body2D* liveBody(const Runtime& rt) const;
};

// New: begun, not reported yet. Active: begin reported. Ended: end not reported
// yet. Gone: finished (or ended before its begin was reported).
enum class PairState { New, Active, Ended, Gone };

inline void endPair(PairState& s) {
    if (s == PairState::New) s = PairState::Gone;
    else if (s == PairState::Active) s = PairState::Ended;
}

// Calls fn on every enabled, started component of the side's object and of its
// body's object; objects that are not live (inactive or being destroyed) get nothing.
template <class Fn>
void forEachReceiver(const Runtime& rt, const PairSide& side, Fn&& fn) {
    auto deliver = [&](ObjectId id) {
        Object* o = rt.resolve(id);
        for (std::size_t i = 0; o && o->live() && i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            if (c.enabled() && c.started()) fn(c);
        }
    };
    deliver(side.object);
    if (side.bodyObject.valid()) deliver(side.bodyObject);
}

}  // namespace ef::detail
