#pragma once
// Trigger enter / stay / leave reports. Overlaps are found after each step by
// testing every trigger collider against the shapes near it, so triggers report
// with bodies of any type (not two static ones), and with other triggers.
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/report_pair.h"

namespace ef::detail {

class TriggerReports {
public:
    explicit TriggerReports(Runtime& runtime) : runtime_(runtime) {}

    // Finds the overlaps after a step and sets each pair's state.
    void update(const b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders);
    // Enter for new overlaps, stay for lasting ones, leave for finished ones.
    void deliver();
    // Delivers leaves that happened since; true if there were any.
    bool deliverEnded();
    // The collider was switched off: its overlaps end. One that began this step is still
    // entered first, so a step's reports never depend on which receiver ran first.
    void end(const Collider2D& collider);
    // The collider is being destroyed: pending leaves go out now when `deliverLeaves`.
    void forget(const Collider2D& collider, bool deliverLeaves);

private:
    struct Pair {
        PairSide a, b;  // a.serial < b.serial; pairs_ is sorted by (a.serial, b.serial)
        PairState state = PairState::New;
        bool endsAfterEnter = false;  // switched off before its enter went out this step
        bool operator<(const Pair& o) const {
            return a.serial != o.a.serial ? a.serial < o.a.serial : b.serial < o.b.serial;
        }
        bool sameKey(const Pair& o) const { return a.serial == o.a.serial && b.serial == o.b.serial; }
    };
    class Query;
    void send(std::size_t i);
    bool alive(const Pair& p) const;

    Runtime& runtime_;
    std::vector<Pair> pairs_;
    std::vector<Pair> found_, merged_;  // scratch
};

}  // namespace ef::detail
