#pragma once
// The 2D physics of the runtime, on Box2D. Each physics step: transforms that
// code moved are pushed to their bodies (velocity kept), Box2D steps, bodies'
// motion is written back to their objects, then trigger reports (enter, stay,
// leave), collision reports (begin, continue, end) and 3D volume enter reports
// go out. Everything iterates in registration order, so the same inputs give
// the same results bit for bit. Add it before creating objects:
//   runtime.addSystem(std::make_unique<ef::PhysicsWorld>(runtime));
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/ray_hit2d.h"

class b2World;
class b2Body;

namespace ef {

class Body2D;
class Collider2D;
class Hinge2D;
class Runtime;
class ShapeSet;
class TriggerVolume3D;
namespace detail {
struct BodyState;
struct ColliderState;
class CollisionReports;
class TriggerReports;
class VolumeReports;
}  // namespace detail

class PhysicsWorld final : public System {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << Object::kIgnoreRaycastLayer);

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(float dt) override;
    // Takes the scene's physics settings (defaults for what it leaves out).
    void sceneLoaded(const ObjectTree& scene) override;

    const PhysicsSettings& settings() const { return settings_; }
    void setSettings(const PhysicsSettings& settings);
    Vec2 gravity() const { return settings_.gravity; }
    void setGravity(Vec2 gravity);
    bool raysHitTriggers() const { return settings_.raysHitTriggers; }
    void setRaysHitTriggers(bool hit) { settings_.raysHitTriggers = hit; }
    bool raysStartInColliders() const { return settings_.raysStartInColliders; }
    void setRaysStartInColliders(bool hit) { settings_.raysStartInColliders = hit; }

    // The first collider on the ray from `origin` along `direction` within
    // `distance`, on a layer in `layerMask` (bit n: layer n), skipping objects being
    // destroyed and, unless the scene says otherwise, triggers. A ray that starts
    // inside a collider hits it at distance 0 (normal against the ray) only when
    // the scene sets raysStartInColliders; otherwise it passes out of it.
    RayHit2D raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                     int layerMask = kDefaultRaycastLayers) const;

private:
    friend class Body2D;
    friend class Collider2D;
    friend class Hinge2D;
    friend class TriggerVolume3D;
    class Listeners;

    void addBody(Body2D& body);
    void removeBody(Body2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void colliderDestroyed(Collider2D& collider);
    void addHinge(Hinge2D& hinge);
    void removeHinge(Hinge2D& hinge);
    void disconnect(Hinge2D& hinge);
    void addVolume(TriggerVolume3D& volume);
    void removeVolume(TriggerVolume3D& volume);

    void push();
    void pull();
    void report();
    void syncCollider(detail::ColliderState& s);
    detail::BodyState* ownerOf(detail::ColliderState& s);
    void attach(detail::ColliderState& s, detail::BodyState* owner);
    void rebuild(detail::ColliderState& s, bool trigger);
    void updateMaterial(detail::ColliderState& s);
    void destroyFixtures(detail::ColliderState& s);
    void connect(Hinge2D& hinge);
    bool worldBounds(Vec2& lower, Vec2& upper) const;

    Runtime& runtime_;
    PhysicsSettings settings_;
    std::unique_ptr<detail::CollisionReports> collisions_;
    std::unique_ptr<detail::TriggerReports> triggers_;
    std::unique_ptr<detail::VolumeReports> volumes_;
    std::unique_ptr<Listeners> listeners_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;  // the world side of hinges without a connected body
    std::vector<std::unique_ptr<detail::BodyState>> bodies_;        // registration order
    std::vector<std::unique_ptr<detail::ColliderState>> colliders_; // registration order
    std::vector<Hinge2D*> hinges_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t bodyGeneration_ = 1;  // changes whenever a body comes or goes
    // Scratch, kept to avoid allocating in the step.
    std::unique_ptr<ShapeSet> shapes_;
    std::vector<float> params_;
    std::vector<std::pair<int, std::size_t>> pullOrder_;
};

}  // namespace ef
