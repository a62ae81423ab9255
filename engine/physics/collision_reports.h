#pragma once
// Collision begin / continue / end reports between solid colliders, one pair
// per two colliders (contacts of all their shape pieces together). Box2D tells
// when contacts touch; the reports go out after the step, in the order the
// pairs began.
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/collision2d.h"
#include "engine/physics/report_pair.h"

namespace ef::detail {

class CollisionReports final : public b2ContactListener {
public:
    explicit CollisionReports(Runtime& runtime) : runtime_(runtime) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The reports of one step: begin for new pairs, continue for lasting ones,
    // end for finished ones.
    void deliver();
    // Delivers ends that happened since; true if there were any.
    bool deliverEnded();
    // The collider is being destroyed: its pending ends go out now when
    // `deliverEnds`, and it is dropped from every pair.
    void forget(const Collider2D& collider, bool deliverEnds);

private:
    struct Pair {
        PairSide a, b;  // a registered first
        std::vector<b2Contact*> contacts;
        PairState state = PairState::New;
        bool enabled = true;
    };
    enum class Kind { Begin, Continue };
    void report(std::size_t i, Kind kind);
    void reportEnd(std::size_t i);
    void fill(Pair& p);
    void send(const PairSide& to, const Collision2D& c, Kind kind);
    bool alive(const Pair& p) const;

    Runtime& runtime_;
    std::vector<Pair> pairs_;
    Collision2D forA_, forB_;
};

}  // namespace ef::detail
