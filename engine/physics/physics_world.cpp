/*
 * Runs the 2D simulation on a Box2D world and keeps it in line with the scene's components. A step
 * pushes transforms, collider changes and missing joints into Box2D, advances it, pulls the moved
 * bodies back into their transforms and then delivers the reports. The world owns the BodyState
 * and ColliderState objects, while components and Box2D user data hold raw pointers to them, so
 * adding and removing must keep both ends in step. Ray casts read the same fixtures and can run
 * between steps.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision_reports.h"
#include "engine/physics/hinge2d.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/trigger_reports.h"
#include "engine/physics/trigger_volume3d.h"
#include "engine/physics/volume_reports.h"
#include "engine/scene/object_tree.h"

namespace ef {

using detail::BodyState;
using detail::ColliderState;

namespace {

// Components use degrees, Box2D uses radians.
constexpr float kDegrees = 180.0f / 3.14159265358979f;

b2BodyType box2dType(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators above.
    return b2_dynamicBody;
}

Vec2 rotate(Vec2 v, float angle) {
    if (angle == 0) return v;
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Where a collider's object sits in the space of the body it hangs on.
ShapeFrame frameOf(const Collider2D& c, const BodyState* owner) {
    // The scale is the collider's own world scale. Origin and angle keep their defaults when the
    // collider sits on the body's own object or has a static body to itself, because that body
    // already carries the pose.
    ShapeFrame f;
    const Transform& ct = c.transform();
    Vec3 s = ct.lossyScale();
    f.scale = {s.x, s.y};
    if (owner && &owner->component->object() != &c.object()) {
        const Transform& bt = owner->component->transform();
        Vec3 cp = ct.position(), bp = bt.position();
        float bodyAngle = detail::angleOf(bt.rotation());
        // The world offset is turned back by the body's angle. With the body at (2, 0) turned 90
        // degrees and the collider at (2, 3), the offset (0, 3) becomes (3, 0) in body space.
        f.origin = rotate({cp.x - bp.x, cp.y - bp.y}, -bodyAngle);
        f.angle = detail::angleOf(ct.rotation()) - bodyAngle;
    }
    return f;
}

// Distance along a unit ray until it leaves the box, or -1 if it misses it.
float exitDistance(Vec2 o, Vec2 d, Vec2 lo, Vec2 hi) {
    // The ray is inside the box between its latest entry and its earliest exit over both axes.
    // From (-1, 0) along (1, 0) through the box (0, -1) to (4, 1), x gives 1 and 5 and y sets no
    // limit, so the result is 5.
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    const float origin[2] = {o.x, o.y}, dir[2] = {d.x, d.y}, low[2] = {lo.x, lo.y}, high[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis cannot be divided by its direction; it either stays between
        // the two sides or misses.
        if (dir[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return -1;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / dir[axis], t2 = (high[axis] - origin[axis]) / dir[axis];
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    // tNear is negative when the ray starts inside. Raising it to 0 also turns a box wholly behind
    // the origin into a miss.
    return tFar < std::max(tNear, 0.0f) ? -1 : tFar;
}

// Which colliders a ray cast may hit.
class RayFilter {
public:
    // As unsigned, a mask of -1 has all 32 bits set, and layer 31 can be tested like the others.
    RayFilter(int layerMask, bool hitTriggers) : mask_(static_cast<unsigned>(layerMask)), hitTriggers_(hitTriggers) {}
    bool accepts(b2Fixture* fixture) const {
        if (fixture->IsSensor() && !hitTriggers_) return false;
        const Object& o = detail::stateOf(fixture)->collider->object();
        // The range check has to come before the shift, which is undefined for a negative layer or
        // one above 31. Objects waiting for destruction are no longer hit.
        return o.layer() >= 0 && o.layer() <= 31 && (mask_ & (1u << o.layer())) && !o.destroyPending();
    }

private:
    unsigned mask_;
    bool hitTriggers_;
};

class RayQuery final : public b2RayCastCallback {
public:
    explicit RayQuery(const RayFilter& filter) : filter_(filter) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // -1 makes Box2D pass over this fixture and carry on with the ray unclipped.
        if (!filter_.accepts(fixture)) return -1;
        if (!hit.collider || fraction < fraction_) {
            hit.collider = detail::stateOf(fixture)->collider;
            hit.point = {point.x, point.y};
            hit.normal = {normal.x, normal.y};
            fraction_ = fraction;
        }
        // Clips the ray at this hit, so farther fixtures drop out. Box2D reports in no fixed
        // order, hence the comparison above.
        return fraction;
    }

    RayHit2D hit;
    float fraction() const { return fraction_; }

private:
    const RayFilter& filter_;
    float fraction_ = 1;
};

// The first (in registration order) accepted collider that contains a point.
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(const RayFilter& filter, b2Vec2 point) : filter_(filter), point_(point) {}
    bool ReportFixture(b2Fixture* fixture) override {
        const detail::ColliderState* s = detail::stateOf(fixture);
        // Comparing serials makes the answer independent of the order in which the broad phase
        // reports fixtures. The exact shape test comes last, after the cheaper checks.
        if ((!found || s->serial < found->serial) && filter_.accepts(fixture) && fixture->TestPoint(point_)) found = s;
        // Keeps the query going, since a collider with a lower serial may still come.
        return true;
    }
    const detail::ColliderState* found = nullptr;

private:
    const RayFilter& filter_;
    b2Vec2 point_;
};

}  // namespace

// Box2D callbacks: triggers take no part in Box2D's contacts (their overlaps are
// found separately), and hinges learn when Box2D removed their joint with a body.
class PhysicsWorld::Listeners final : public b2ContactFilter, public b2DestructionListener {
public:
    // This replaces Box2D's default filter, so category bits and group indices on fixtures have no
    // effect. It also means CollisionReports gets no contacts for triggers.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return !a->IsSensor() && !b->IsSensor(); }
    void SayGoodbye(b2Joint* joint) override {
        // Box2D calls this for joints that go down with a body, not for DestroyJoint. A null
        // joint_ makes push try to connect the hinge again.
        if (auto* h = reinterpret_cast<Hinge2D*>(joint->GetUserData().pointer)) h->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}
};

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      collisions_(std::make_unique<detail::CollisionReports>(runtime)),
      triggers_(std::make_unique<detail::TriggerReports>(runtime)),
      volumes_(std::make_unique<detail::VolumeReports>()),
      listeners_(std::make_unique<Listeners>()),
      world_(std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y))),
      shapes_(std::make_unique<ShapeSet>()) {
    world_->SetAllowSleeping(false);  // every report and every teleport sees awake bodies
    // Box2D stores these as raw pointers and owns none of them, so they have to live as long as
    // they are set.
    world_->SetContactListener(collisions_.get());
    world_->SetContactFilter(listeners_.get());
    world_->SetDestructionListener(listeners_.get());
    // A default definition is a static body at the origin without rotation, so its local space
    // equals world space. Hinges without a connected body attach to it.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the world. Without their pointers they cannot reach state that is
    // about to be freed.
    for (auto& b : bodies_) {
        b->component->state_ = nullptr;
        b->component->world_ = nullptr;
    }
    for (auto& c : colliders_) {
        c->collider->state_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (Hinge2D* h : hinges_) {
        h->joint_ = nullptr;
        h->world_ = nullptr;
    }
    for (TriggerVolume3D* v : volumes_->volumes()) v->world_ = nullptr;
    // Unhooked first, so that tearing down the world calls neither the reports nor the hinges.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

void PhysicsWorld::setSettings(const PhysicsSettings& settings) {
    settings_ = settings;
    // Gravity is the one setting Box2D keeps a copy of; the others are read from settings_ when
    // they are needed.
    world_->SetGravity(b2Vec2(settings_.gravity.x, settings_.gravity.y));
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

// Replaces all settings, so a gravity set earlier through setGravity is lost when a scene loads.
void PhysicsWorld::sceneLoaded(const ObjectTree& scene) { setSettings(PhysicsSettings::fromScene(scene.settings)); }

// ---- the step -------------------------------------------------------------

void PhysicsWorld::physicsStep(float dt) {
    // The order matters: Box2D must see scene edits before it steps, and the transforms must be up
    // to date before handlers read them in report.
    push();
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    pull();
    report();
}

void PhysicsWorld::push() {
    for (auto& b : bodies_) b->sync.push(b->component->transform());
    for (std::size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
    // Hinges come last because connect measures anchors and angles against the current body poses.
    for (Hinge2D* h : hinges_)
        if (!h->joint_) connect(*h);
}

void PhysicsWorld::pull() {
    // Parents first: a child then lands where its body is, and only code that
    // moves its parent carries it along (a character riding a lift).
    pullOrder_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        // The step does not move static bodies, so there is nothing to bring back.
        if (bodies_[i]->sync.body->GetType() == b2_staticBody) continue;
        int depth = 0;
        for (const Transform* t = bodies_[i]->component->transform().parent(); t; t = t->parent()) ++depth;
        pullOrder_.push_back({depth, i});
    }
    // Sorts by depth and then by index, so bodies of equal depth keep their registration order.
    std::sort(pullOrder_.begin(), pullOrder_.end());
    for (auto [depth, i] : pullOrder_) bodies_[i]->sync.pull(bodies_[i]->component->transform());
}

// One handler's work can cause further ends, so the loop below runs until a round delivers none.
// Its single | calls both deliveries in each round; with || a trigger end would skip the collision
// ends of that round.
void PhysicsWorld::report() {
    triggers_->update(*world_, colliders_);
    triggers_->deliver();
    collisions_->deliver();
    // Handlers may switch colliders off; their end reports go out in this step too.
    while (triggers_->deliverEnded() | collisions_->deliverEnded()) {
    }
    volumes_->step(runtime_);
}

// ---- colliders ------------------------------------------------------------

void PhysicsWorld::syncCollider(ColliderState& s) {
    // Compares the collider with its last known state and does the least that fits: a changed
    // owner moves it to another body, a changed frame, parameter list or trigger flag rebuilds its
    // shapes, and a change of friction or bounce alone goes to updateMaterial.
    BodyState* owner = ownerOf(s);
    // The owner alone does not tell enough. After removeBody it is null, which equals a lookup
    // that finds no body, and then the null body pointer is what forces the attach.
    if (owner != s.owner || !s.body) attach(s, owner);
    const Collider2D& c = *s.collider;
    // A collider on an owner's body has its pose in the frame instead.
    if (!owner) s.ownBody.push(c.transform());
    ShapeFrame frame = frameOf(c, owner);
    // params_ is scratch space shared by the colliders; rebuild copies it into s.params, so it
    // must be filled before that call.
    params_.clear();
    c.shapeParams(params_);
    bool trigger = c.isTrigger();
    if (!s.built || !(frame == s.frame) || params_ != s.params || trigger != s.trigger) {
        s.frame = frame;
        rebuild(s, trigger);
    }
    if (c.friction() != s.friction || c.bounce() != s.bounce) updateMaterial(s);
}

BodyState* PhysicsWorld::ownerOf(ColliderState& s) {
    const Transform* self = &s.collider->transform();
    // The cached owner holds while no body was added or removed and the chain of ancestors is the
    // same. A new parent shows up as a different transform or as a chain that ends too early or
    // too late.
    if (s.bodyGeneration == bodyGeneration_) {
        std::size_t i = 0;
        const Transform* t = self;
        while (t && i < s.chain.size() && s.chain[i] == t) {
            t = t->parent();
            ++i;
        }
        if (!t && i == s.chain.size()) return s.owner;  // same ancestors, same bodies
    }
    s.chain.clear();
    s.bodyGeneration = bodyGeneration_;
    BodyState* found = nullptr;
    // The walk goes on to the root even after a body is found, because the chain must list all
    // ancestors for the next comparison. The nearest registered body wins, as found is set once.
    for (const Transform* t = self; t; t = t->parent()) {
        s.chain.push_back(t);
        for (const auto& comp : t->object().components()) {
            if (found) break;
            auto* b = componentCast<Body2D>(comp.get());
            if (b && b->state_ && b->world_ == this) found = b->state_;
        }
    }
    return found;
}

void PhysicsWorld::attach(ColliderState& s, BodyState* owner) {
    // Must come before the assignments below, since it works on the old body and the old owner.
    destroyFixtures(s);
    if (owner) {
        s.ownBody.destroy(*world_);
        s.body = owner->sync.body;
    } else {
        // A default b2BodyDef gives a static body.
        if (!s.ownBody.body) s.ownBody.create(*world_, b2BodyDef{}, s.collider->transform());
        s.body = s.ownBody.body;
    }
    s.owner = owner;
    // Forces a rebuild in syncCollider even if frame and parameters happen to be equal.
    s.built = false;
}

void PhysicsWorld::rebuild(ColliderState& s, bool trigger) {
    const Collider2D& c = *s.collider;
    shapes_->clear();
    c.buildShapes(s.frame, *shapes_);
    const std::size_t n = shapes_->pieces().size();
    // Same pieces: reshape in place, so the contacts (and their reports) go on.
    bool inPlace = s.built && trigger == s.trigger && n == s.fixtures.size();
    // The copy below casts the fixture's shape to the type of the new piece, so the types must
    // match one by one.
    for (std::size_t i = 0; inPlace && i < n; ++i) inPlace = s.fixtures[i]->GetType() == shapes_->shape(i).GetType();
    if (inPlace) {
        for (std::size_t i = 0; i < n; ++i)
            std::visit([&](const auto& shape) { *static_cast<std::decay_t<decltype(shape)>*>(s.fixtures[i]->GetShape()) = shape; },
                       shapes_->pieces()[i]);
        s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());  // refreshes the broad-phase boxes
    } else {
        destroyFixtures(s);
        for (std::size_t i = 0; i < n; ++i) {
            b2FixtureDef def;
            def.shape = &shapes_->shape(i);
            // Triggers have no density and so add nothing to the mass Box2D computes from the
            // fixtures.
            def.density = trigger ? 0.0f : 1.0f;
            def.friction = c.friction();
            def.restitution = c.bounce();
            def.isSensor = trigger;
            // The state is allocated on its own, so this address stays valid when the colliders_
            // vector grows.
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
            s.fixtures.push_back(s.body->CreateFixture(&def));
        }
    }
    // Either branch may have changed the area the body's mass is spread over.
    if (s.owner) s.owner->component->applyMass();
    s.params = params_;
    s.trigger = trigger;
    s.friction = c.friction();
    s.bounce = c.bounce();
    s.built = true;
}

void PhysicsWorld::updateMaterial(ColliderState& s) {
    for (b2Fixture* f : s.fixtures) {
        f->SetFriction(s.collider->friction());
        f->SetRestitution(s.collider->bounce());
    }
    // A Box2D contact keeps the mixed values it was created with, so changing the fixtures does
    // not reach contacts that already exist.
    for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        // The body's list also holds contacts of its other colliders.
        if (detail::stateOf(k->GetFixtureA()) != &s && detail::stateOf(k->GetFixtureB()) != &s) continue;
        k->ResetFriction();
        k->ResetRestitution();
    }
    s.friction = s.collider->friction();
    s.bounce = s.collider->bounce();
}

void PhysicsWorld::destroyFixtures(ColliderState& s) {
    // DestroyFixture ends the fixture's contacts, which calls EndContact on the collision reports.
    if (s.body)
        for (b2Fixture* f : s.fixtures) s.body->DestroyFixture(f);
    if (s.owner && !s.fixtures.empty()) s.owner->component->applyMass();
    s.fixtures.clear();
}

// ---- registration ---------------------------------------------------------

void PhysicsWorld::addBody(Body2D& b) {
    auto st = std::make_unique<BodyState>();
    st->component = &b;
    b2BodyDef def;
    def.type = box2dType(b.type_);
    def.linearVelocity.Set(b.velocity_.x, b.velocity_.y);
    def.angularVelocity = b.angularVelocity_ / kDegrees;
    def.linearDamping = b.linearDrag_;
    def.angularDamping = b.angularDrag_;
    def.gravityScale = b.gravityScale_;
    def.fixedRotation = b.fixedRotation_;
    st->sync.create(*world_, def, b.transform());
    b.state_ = st.get();
    b.world_ = this;
    bodies_.push_back(std::move(st));
    // Makes ownerOf look again for each collider at its next sync, as the new body may now be the
    // nearest one.
    ++bodyGeneration_;
    b.applyMass();
}

void PhysicsWorld::removeBody(Body2D& b) {
    BodyState* st = b.state_;
    b2Body* body = st->sync.body;
    // Kept in the component, so that addBody can start the body with the same motion when it is
    // registered again.
    b.velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    b.angularVelocity_ = body->GetAngularVelocity() * kDegrees;
    // Its colliders lose their fixtures with it and find a new body in the next step.
    for (auto& c : colliders_) {
        if (c->owner != st) continue;
        // Cleared without DestroyFixture because they are freed along with the body; old pointers
        // left here would reach destroyFixtures later.
        c->fixtures.clear();
        c->body = nullptr;
        c->owner = nullptr;
        c->built = false;
    }
    st->sync.destroy(*world_);  // ends its contacts and removes its joints
    b.state_ = nullptr;
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == st; });
    ++bodyGeneration_;
}

void PhysicsWorld::addCollider(Collider2D& c) {
    auto st = std::make_unique<ColliderState>();
    st->collider = &c;
    // Serials are not reused. They order the two sides of a collision pair and decide between
    // colliders in a point query.
    st->serial = nextSerial_++;
    c.state_ = st.get();
    c.world_ = this;
    colliders_.push_back(std::move(st));
    syncCollider(*c.state_);  // in the world at once, for ray casts before the next step
}

void PhysicsWorld::removeCollider(Collider2D& c) {
    ColliderState* st = c.state_;
    triggers_->end(c);
    destroyFixtures(*st);  // ends its contacts
    st->ownBody.destroy(*world_);
    c.state_ = nullptr;
    std::erase_if(colliders_, [&](const auto& p) { return p.get() == st; });
}

void PhysicsWorld::colliderDestroyed(Collider2D& c) {
    // Destroyed by a request during the frame: the other objects get their end
    // reports now, while this collider still exists. Not while a scene unloads.
    bool deliver = c.object().destroyPending() && runtime_.inFrame();
    // Needed even when nothing is delivered, because the pairs hold raw pointers to this collider.
    collisions_->forget(c, deliver);
    triggers_->forget(c, deliver);
}

void PhysicsWorld::addHinge(Hinge2D& h) {
    h.world_ = this;
    hinges_.push_back(&h);
}

void PhysicsWorld::removeHinge(Hinge2D& h) {
    // The joint goes first, as its user data points to the hinge.
    disconnect(h);
    std::erase(hinges_, &h);
}

void PhysicsWorld::disconnect(Hinge2D& h) {
    if (h.joint_) world_->DestroyJoint(h.joint_);
    // DestroyJoint does not call the destruction listener, so the pointer is cleared here. If the
    // hinge is still registered, the next push connects it again.
    h.joint_ = nullptr;
}

void PhysicsWorld::addVolume(TriggerVolume3D& v) {
    v.world_ = this;
    volumes_->add(v);
}

void PhysicsWorld::removeVolume(TriggerVolume3D& v) { volumes_->remove(v); }

void PhysicsWorld::connect(Hinge2D& h) {
    // An early return leaves joint_ null, so push tries again in each step until the bodies are
    // there.
    Body2D* own = h.object().getComponent<Body2D>();
    if (!own || !own->state_ || own->world_ != this) return;
    b2Body* bodyB = own->state_->sync.body;
    b2Body* bodyA = ground_;
    const Transform* connected = nullptr;
    // Only an unset reference means the ground. One that is set but gives no usable body yields no
    // joint, rather than pinning this body to the world.
    if (h.connectedBody_.id().valid()) {
        Body2D* other = h.connectedBody_.get();
        if (!other || other == own || !other->state_ || other->world_ != this) return;
        bodyA = other->state_->sync.body;
        connected = &other->transform();
    }
    Vec3 anchor = h.transform().transformPoint(h.anchor_);
    b2RevoluteJointDef def;
    if (h.autoConnectedAnchor_) {
        def.Initialize(bodyA, bodyB, b2Vec2(anchor.x, anchor.y));
    } else {
        Vec3 other = connected ? connected->transformPoint(h.connectedAnchor_) : Vec3(h.connectedAnchor_);
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = bodyA->GetLocalPoint(b2Vec2(other.x, other.y));
        def.localAnchorB = bodyB->GetLocalPoint(b2Vec2(anchor.x, anchor.y));
        // The present relative angle counts as zero. With bodyB at 30 degrees and bodyA at 10, the
        // reference is 20 and the joint angle starts at 0.
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    }
    def.enableLimit = h.useLimits_;
    def.lowerAngle = h.lowerAngle_ / kDegrees;
    def.upperAngle = h.upperAngle_ / kDegrees;
    def.enableMotor = h.useMotor_;
    def.motorSpeed = h.motorSpeed_ / kDegrees;
    def.maxMotorTorque = h.maxMotorTorque_;
    def.collideConnected = h.collideConnected_;
    // Lets SayGoodbye find the hinge.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&h);
    h.joint_ = world_->CreateJoint(&def);
}

// ---- queries --------------------------------------------------------------

bool PhysicsWorld::worldBounds(Vec2& lower, Vec2& upper) const {
    // Without fixtures this returns false and leaves lower and upper untouched.
    bool any = false;
    for (const auto& s : colliders_) {
        for (const b2Fixture* f : s->fixtures) {
            const b2AABB& box = f->GetAABB(0);
            if (!any) {
                lower = {box.lowerBound.x, box.lowerBound.y};
                upper = {box.upperBound.x, box.upperBound.y};
                any = true;
                continue;
            }
            lower = {std::min(lower.x, box.lowerBound.x), std::min(lower.y, box.lowerBound.y)};
            upper = {std::max(upper.x, box.upperBound.x), std::max(upper.y, box.upperBound.y)};
        }
    }
    return any;
}

RayHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) const {
    float length = direction.length();
    // Written as a negated comparison so that NaN is refused too.
    if (!(length > 0) || !(distance > 0)) return {};
    Vec2 d = direction / length;
    float reach = distance;
    // Box2D needs a finite end point, so an endless ray is cut where it leaves the bounds of all
    // fixtures. An exit at 5 gives a reach of 6.
    if (std::isinf(reach)) {
        Vec2 lower, upper;
        if (!worldBounds(lower, upper)) return {};
        reach = exitDistance(origin, d, lower, upper);
        if (reach <= 0) return {};
        reach += 1.0f;  // a little beyond the last shape
    }
    RayFilter filter(layerMask, settings_.raysHitTriggers);
    const b2Vec2 start(origin.x, origin.y);
    // Box2D's ray cast does not report a circle or polygon that contains the start, so those are
    // looked up by point first.
    if (settings_.raysStartInColliders) {
        PointQuery inside(filter, start);
        b2AABB box;
        box.lowerBound = start;
        box.upperBound = start;
        world_->QueryAABB(&inside, box);
        // No surface was crossed, so the normal simply faces back along the ray.
        if (inside.found) return {inside.found->collider, origin, -d, 0};
    }
    RayQuery query(filter);
    world_->RayCast(&query, start, b2Vec2(origin.x + d.x * reach, origin.y + d.y * reach));
    RayHit2D hit = query.hit;
    // The fraction refers to the cast length: 0.5 of a reach of 6 is a distance of 3.
    if (hit) hit.distance = query.fraction() * reach;
    return hit;
}

}  // namespace ef
