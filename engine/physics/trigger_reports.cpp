/*
 * Turns shape overlaps into a list of collider pairs with a state, and calls the enter, stay and
 * leave hooks from it. update() gathers the current overlaps, orders them by serial and merges
 * them with the pairs known from earlier steps; deliver() then reports them, so it has to follow
 * update(). A reported New pair becomes Active and a reported Ended pair becomes Gone, after which
 * it is erased. Hooks can change pair states while a report is running, so send() advances the
 * state before it calls out.
 */
#include "engine/physics/trigger_reports.h"

#include <algorithm>

#include "engine/physics/collider2d.h"

namespace ef::detail {

// Collects the colliders whose shapes overlap one trigger fixture.
class TriggerReports::Query final : public b2QueryCallback {
public:
    Query(const ColliderState& trigger, const b2Fixture& fixture, std::vector<Pair>& out)
        : trigger_(trigger), fixture_(fixture), out_(out) {}

    bool ReportFixture(b2Fixture* other) override {
        const ColliderState& o = *stateOf(other);
        const b2Body* mine = fixture_.GetBody();
        const b2Body* theirs = other->GetBody();
        if (&o == &trigger_ || mine == theirs) return true;
        if (mine->GetType() == b2_staticBody && theirs->GetType() == b2_staticBody) return true;
        // With triggers 3 and 7, the query of 7 skips 3 here and the query of 3 reports (3, 7).
        // Returning true keeps the box query going.
        if (o.trigger && o.serial < trigger_.serial) return true;  // that trigger finds this pair itself
        // The box query finds candidates by bounding box only, so the real shapes are tested here.
        if (!b2TestOverlap(fixture_.GetShape(), 0, other->GetShape(), 0, mine->GetTransform(), theirs->GetTransform()))
            return true;
        const ColliderState* first = &trigger_;
        const ColliderState* second = &o;
        if (second->serial < first->serial) std::swap(first, second);
        out_.push_back({PairSide::of(*first), PairSide::of(*second), PairState::New});
        return true;
    }

private:
    const ColliderState& trigger_;
    const b2Fixture& fixture_;
    std::vector<Pair>& out_;
};

void TriggerReports::update(const b2World& world, const std::vector<std::unique_ptr<ColliderState>>& colliders) {
    found_.clear();
    for (const auto& s : colliders) {
        if (!s->trigger) continue;
        for (const b2Fixture* f : s->fixtures) {
            Query q(*s, *f, found_);
            world.QueryAABB(&q, f->GetAABB(0));
        }
    }
    std::sort(found_.begin(), found_.end());
    // Colliders with several fixtures can yield the same pair repeatedly: two fixtures against
    // three give up to six entries. std::unique drops adjacent duplicates only, hence the sort
    // first.
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.sameKey(y); }),
                 found_.end());

    // Merge with the known pairs: both sorted by key.
    merged_.clear();
    std::size_t i = 0, j = 0;
    // Known (1,2), (1,4) and found (1,4), (2,3): (1,2) ends, (1,4) keeps its state, (2,3) enters
    // as New. The smallest remaining key is taken each time, so the result stays sorted.
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i] < found_[j])) {
            Pair p = pairs_[i++];
            endPair(p.state);  // no longer overlapping
            merged_.push_back(p);
        } else if (i == pairs_.size() || found_[j] < pairs_[i]) {
            merged_.push_back(found_[j++]);
        } else {
            Pair p = pairs_[i++];  // still overlapping: keeps its state
            p.a = found_[j].a;     // the sides as they are now (a collider may have changed bodies)
            p.b = found_[j++].b;
            merged_.push_back(p);
        }
    }
    pairs_.swap(merged_);
}

bool TriggerReports::alive(const Pair& p) const { return runtime_.alive(p.a.object) && runtime_.alive(p.b.object); }

// The new state is stored before any hook runs, so a hook that ends this pair is not overwritten
// afterwards. Both sides still get the same event, as the hook uses the local copy of the old
// state.
void TriggerReports::send(std::size_t i) {
    const PairState state = pairs_[i].state;
    if (state == PairState::Ended) pairs_[i].state = PairState::Gone;
    if (state == PairState::New) pairs_[i].state = pairs_[i].endsAfterEnter ? PairState::Ended : PairState::Active;
    if (!alive(pairs_[i])) {
        pairs_[i].state = PairState::Gone;
        return;
    }
    const PairSide a = pairs_[i].a, b = pairs_[i].b;
    auto hook = [state](Component& r, Collider2D& other) {
        if (state == PairState::New) r.onTriggerEnter(other);
        else if (state == PairState::Active) r.onTriggerStay(other);
        else r.onTriggerLeave(other);
    };
    forEachReceiver(runtime_, a, [&](Component& r) { hook(r, *b.collider); });
    // The receivers of the first side may have destroyed either object.
    if (alive(pairs_[i])) forEachReceiver(runtime_, b, [&](Component& r) { hook(r, *a.collider); });
}

void TriggerReports::deliver() {
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].state != PairState::Gone) send(i);
    // A New pair with endsAfterEnter became Ended in the loop above, so its enter and its leave
    // both go out in this call.
    deliverEnded();
}

bool TriggerReports::deliverEnded() {
    bool any = false;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].state != PairState::Ended) continue;
        send(i);
        any = true;
    }
    // Erasing waits until the loop is done, so that indices stay put while hooks run. A pair that
    // turns Ended behind the index is kept for the next call.
    std::erase_if(pairs_, [](const Pair& p) { return p.state == PairState::Gone; });
    return any;
}

void TriggerReports::end(const Collider2D& collider) {
    for (Pair& p : pairs_) {
        if (p.a.collider != &collider && p.b.collider != &collider) continue;
        if (p.state == PairState::New) p.endsAfterEnter = true;
        else endPair(p.state);
    }
}

void TriggerReports::forget(const Collider2D& collider, bool deliverLeaves) {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].a.collider != &collider && pairs_[i].b.collider != &collider) continue;
        // Only a pair that is already Ended gets its leave; New and Active pairs are dropped
        // without a report.
        if (deliverLeaves && pairs_[i].state == PairState::Ended) send(i);
        pairs_[i].state = PairState::Gone;
    }
    std::erase_if(pairs_, [](const Pair& p) { return p.state == PairState::Gone; });
}

}  // namespace ef::detail
