/*
 * Turns Box2D's contact callbacks into begin, continue and end calls on components, with one pair
 * entry per two colliders. BeginContact and EndContact just edit the pair list; deliver later
 * walks it by index and calls the handlers. Handlers can destroy objects or end pairs, so states
 * change before handlers are called, liveness is checked again between the two sides, and Gone
 * entries are erased only after a walk has finished.
 */
#include "engine/physics/collision_reports.h"

#include <algorithm>

#include "engine/physics/collider2d.h"

namespace ef::detail {

void CollisionReports::BeginContact(b2Contact* contact) {
    ColliderState* sa = stateOf(contact->GetFixtureA());
    ColliderState* sb = stateOf(contact->GetFixtureB());
    // An Ended pair takes no new contact: touching again before delivery adds a second entry
    // behind it, so the old end goes out before the new begin.
    for (Pair& p : pairs_) {
        if (p.state != PairState::New && p.state != PairState::Active) continue;
        if ((p.a.collider == sa->collider && p.b.collider == sb->collider) ||
            (p.a.collider == sb->collider && p.b.collider == sa->collider)) {
            p.contacts.push_back(contact);
            return;
        }
    }
    // Serials 7 and 3 put collider 3 on side a, whichever order Box2D gives.
    if (sb->serial < sa->serial) std::swap(sa, sb);
    pairs_.push_back({PairSide::of(*sa), PairSide::of(*sb), {contact}, PairState::New, true});
}

void CollisionReports::EndContact(b2Contact* contact) {
    for (Pair& p : pairs_) {
        auto it = std::find(p.contacts.begin(), p.contacts.end(), contact);
        if (it == p.contacts.end()) continue;
        p.contacts.erase(it);
        // Colliders of several pieces share one pair, which ends with its last contact.
        if (p.contacts.empty()) endPair(p.state);
        return;
    }
}

bool CollisionReports::alive(const Pair& p) const { return runtime_.alive(p.a.object) && runtime_.alive(p.b.object); }

void CollisionReports::fill(Pair& p) {
    forB_.contacts.clear();
    bool enabled = false;
    for (b2Contact* c : p.contacts) {
        const b2Manifold* m = c->GetManifold();
        // Without points Box2D leaves wm unset, so its normal must not be read.
        if (m->pointCount == 0) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Normals point from a to b, so toward b's object.
        bool flip = stateOf(c->GetFixtureA())->collider != p.a.collider;
        // Subtracting from 0.0f keeps a zero component at 0, where negation would give -0.
        Vec2 n = flip ? Vec2{0.0f - wm.normal.x, 0.0f - wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
        for (int k = 0; k < m->pointCount; ++k)
            forB_.contacts.push_back({{wm.points[k].x, wm.points[k].y}, n, wm.separations[k], m->points[k].normalImpulse});
        // One enabled contact is enough for the whole pair to count as enabled.
        enabled = enabled || c->IsEnabled();
    }
    p.enabled = enabled;
    forA_.contacts = forB_.contacts;
    for (Contact2D& c : forA_.contacts) c.normal = {0.0f - c.normal.x, 0.0f - c.normal.y};
}

void CollisionReports::send(const PairSide& to, const Collision2D& c, Kind kind) {
    forEachReceiver(runtime_, to, [&](Component& r) {
        if (kind == Kind::Begin) r.onCollisionBegin(c);
        else r.onCollisionContinue(c);
    });
}

namespace {
void describe(Collision2D& c, const PairSide& own, const PairSide& other, bool enabled, const Runtime& rt) {
    c.collider = own.collider;
    c.otherCollider = other.collider;
    c.otherObject = &other.collider->object();
    c.otherBody = other.liveBody(rt);
    c.enabled = enabled;
}
}  // namespace

void CollisionReports::report(std::size_t i, Kind kind) {
    if (!alive(pairs_[i])) {
        pairs_[i].state = PairState::Gone;
        return;
    }
    fill(pairs_[i]);
    // Handlers may end pairs, which changes their states but never the list's length.
    const PairSide a = pairs_[i].a, b = pairs_[i].b;
    describe(forA_, a, b, pairs_[i].enabled, runtime_);
    describe(forB_, b, a, pairs_[i].enabled, runtime_);
    send(a, forA_, kind);
    // Side a's handlers may have destroyed either object.
    if (alive(pairs_[i])) send(b, forB_, kind);
}

void CollisionReports::reportEnd(std::size_t i) {
    // Marked first, so a nested forget or deliverEnded finds the pair done and sends no second
    // end.
    pairs_[i].state = PairState::Gone;
    if (!alive(pairs_[i])) return;
    const PairSide a = pairs_[i].a, b = pairs_[i].b;
    Collision2D forA, forB;  // ends carry no contacts
    describe(forA, a, b, pairs_[i].enabled, runtime_);
    describe(forB, b, a, pairs_[i].enabled, runtime_);
    forEachReceiver(runtime_, a, [&](Component& r) { r.onCollisionEnd(forA); });
    if (alive(pairs_[i])) forEachReceiver(runtime_, b, [&](Component& r) { r.onCollisionEnd(forB); });
}

void CollisionReports::deliver() {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        switch (pairs_[i].state) {
            case PairState::New:
                // Set before report, which may move the state on to Gone or Ended; writing Active
                // afterwards would undo that.
                pairs_[i].state = PairState::Active;
                report(i, Kind::Begin);
                break;
            case PairState::Active: report(i, Kind::Continue); break;
            case PairState::Ended: reportEnd(i); break;
            case PairState::Gone: break;
        }
    }
    // Picks up pairs that handlers ended at positions the loop had already passed.
    deliverEnded();
}

bool CollisionReports::deliverEnded() {
    bool any = false;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].state != PairState::Ended) continue;
        reportEnd(i);
        any = true;
    }
    std::erase_if(pairs_, [](const Pair& p) { return p.state == PairState::Gone; });
    return any;
}

void CollisionReports::forget(const Collider2D& collider, bool deliverEnds) {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.a.collider != &collider && p.b.collider != &collider) continue;
        // A pair still New or Active is dropped without an end report.
        if (deliverEnds && p.state == PairState::Ended) reportEnd(i);
        pairs_[i].state = PairState::Gone;
    }
    std::erase_if(pairs_, [](const Pair& p) { return p.state == PairState::Gone; });
}

}  // namespace ef::detail
