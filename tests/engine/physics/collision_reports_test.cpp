/*
 * Runs small physics scenes and checks the reports that colliding objects receive: how often they
 * come, in what order, and with which contact points and normals. Logs attached to both sides of a
 * collision record the reports while steps(n) advances the world. Parameterized tests repeat one
 * scene over floor shapes, directions of approach and ways of separating. Logs are attached before
 * the steps that produce the first contact, so no begin report is missed.
 */
#include <cmath>

#include "engine/physics/line_collider2d.h"
#include "engine/physics/poly_collider2d.h"
#include "physics_test_support.h"

namespace ef::test {
namespace {

// Every contact of the report lies below `originY`, at one height, with the normal (0, ny).
void expectFlatContacts(const ReportLog::Entry& e, float originY, float ny) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the caller goes on
    // with its next entry.
    ASSERT_EQ(e.contacts.size(), 2u) << e.kind;
    EXPECT_EQ(e.contacts[0].point.y, e.contacts[1].point.y) << e.kind;
    EXPECT_NE(e.contacts[0].point.x, e.contacts[1].point.x) << e.kind;
    for (const Contact2D& c : e.contacts) {
        EXPECT_LT(c.point.y, originY) << e.kind;
        EXPECT_EQ(c.normal.x, 0.0f) << e.kind;
        // Compared exactly, so a normal tilted by even a rounding error fails.
        EXPECT_EQ(c.normal.y, ny) << e.kind;
    }
    EXPECT_TRUE(e.enabled);
}

// The values index the name table in floorName, so both must keep the same order.
enum class FloorKind { Rect, Line, Poly };

class FloorContacts : public PhysicsTest, public ::testing::WithParamInterface<FloorKind> {};

TEST_P(FloorContacts, BoxDroppedOnFloorReportsTwoLevelContactsBelowItWithNormalsTowardEachSide) {
    Object& ground = object("floor", {0, 0});
    // All three shapes put the floor's surface at y 0.5, so the unit box comes to rest with its
    // centre at 1.0 whichever is used.
    switch (GetParam()) {
        case FloorKind::Rect: ground.addComponent<RectCollider2D>()->setSize({20, 1}); break;
        case FloorKind::Line: ground.addComponent<LineCollider2D>()->setPoints({{-10, 0.5f}, {10, 0.5f}}); break;
        case FloorKind::Poly:
            ground.addComponent<PolyCollider2D>()->setPoints({{-10, -0.5f}, {10, -0.5f}, {10, 0.5f}, {-10, 0.5f}});
            break;
    }
    ReportLog& floorLog = log(ground);
    Object& crate = box("box", {0.3f, 3}, {1, 1}, BodyType::Dynamic);
    crate.getComponent<Body2D>()->setFixedRotation(true);  // as characters are; a tilting box has uneven contacts
    ReportLog& boxLog = log(crate);
    steps(120);

    // One begin over the whole run means that the contact was not lost and found again while the
    // box settled. It also ensures that there are entries to look at below.
    ASSERT_EQ(boxLog.count("begin", "floor"), 1);
    EXPECT_GT(boxLog.count("continue", "floor"), 50);
    float boxY = crate.transform().position().y;
    EXPECT_NEAR(boxY, 1.0f, 0.02f);
    for (const auto& e : boxLog.entries) expectFlatContacts(e, boxY, 1.0f);
    ASSERT_EQ(floorLog.count("begin", "box"), 1);
    // The same contacts seen from the floor: the normal points toward the receiver, so its sign
    // flips. The points still lie below the box's centre, hence boxY here too.
    for (const auto& e : floorLog.entries) expectFlatContacts(e, boxY, -1.0f);
    // Both sides list the same points in the same order.
    EXPECT_EQ(boxLog.entries.back().contacts[0].point, floorLog.entries.back().contacts[0].point);
}

// Test names may hold only letters, digits and underscores, so the table gives plain words.
std::string floorName(const ::testing::TestParamInfo<FloorKind>& info) {
    const char* names[] = {"rect", "line", "poly"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, FloorContacts, ::testing::Values(FloorKind::Rect, FloorKind::Line, FloorKind::Poly),
                         floorName);

struct Approach {
    const char* name;
    Vec2 velocity;       // of the box, without gravity
    Vec2 wallPosition;   // the box starts at the origin
    Vec2 normalAtBox;    // exact
};

class ContactNormals : public PhysicsTest, public ::testing::WithParamInterface<Approach> {};

// The box starts 3 from the wall, centre to centre; with half a unit of each shape in between, a
// gap of 2 closes at speed 3 in two thirds of a second. The wall must get the opposite normal:
// {-1, 0} at the box is {1, 0} at the wall.
TEST_P(ContactNormals, NormalsAreExactAxesPointingTowardTheReceiver) {
    const Approach& a = GetParam();
    // Without this the box would fall, and the sideways approaches would not meet the wall
    // squarely.
    world.setGravity({0, 0});
    Object& wall = box("wall", a.wallPosition, {1, 1}, BodyType::Static, false);
    ReportLog& wallLog = log(wall);
    Object& crate = box("box", {0, 0}, {1, 1}, BodyType::Dynamic);
    crate.getComponent<Body2D>()->setVelocity(a.velocity);
    ReportLog& boxLog = log(crate);
    steps(60);

    const ReportLog::Entry* atBox = boxLog.first("begin");
    const ReportLog::Entry* atWall = wallLog.first("begin");
    ASSERT_TRUE(atBox && atWall);
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(atBox->contacts.empty());
    for (const Contact2D& c : atBox->contacts) EXPECT_EQ(c.normal, a.normalAtBox);
    for (const Contact2D& c : atWall->contacts) EXPECT_EQ(c.normal, (Vec2{0, 0} - a.normalAtBox));
}

INSTANTIATE_TEST_SUITE_P(Sides, ContactNormals,
                         ::testing::Values(Approach{"wall_right", {3, 0}, {3, 0}, {-1, 0}},
                                           Approach{"wall_left", {-3, 0}, {-3, 0}, {1, 0}},
                                           Approach{"ceiling", {0, 3}, {0, 3}, {0, -1}},
                                           Approach{"floor", {0, -3}, {0, -3}, {0, 1}}),
                         [](const auto& info) { return info.param.name; });

// Unlike the free flights above, the box slides along a floor, so it touches two surfaces at once.
// The wall's near face is at x 2.5, so contact comes with the box's centre near x 2.
TEST_F(PhysicsTest, SideContactAgainstAWallHasAnExactlyHorizontalNormal) {
    floor();
    box("wall", {3, 2}, {1, 3}, BodyType::Static, false);
    Object& crate = box("box", {0, 1.0f}, {1, 1}, BodyType::Dynamic);
    crate.getComponent<Body2D>()->setFixedRotation(true);
    ReportLog& boxLog = log(crate);
    for (int i = 0; i < 60; ++i) {
        // The sideways speed is set anew before each step, as friction and the wall would take it
        // away. The vertical speed is passed through, so gravity and the floor still act.
        crate.getComponent<Body2D>()->setVelocity({3, crate.getComponent<Body2D>()->velocity().y});
        steps(1);
    }
    // Points into the log's entries, so no step may run while it is in use. With several hits the
    // last one is kept.
    const ReportLog::Entry* wallHit = nullptr;
    for (const auto& e : boxLog.entries)
        if (e.kind == "begin" && e.other == "wall") wallHit = &e;
    ASSERT_TRUE(wallHit);
    for (const Contact2D& c : wallHit->contacts) EXPECT_EQ(std::fabs(c.normal.x), 1.0f);
}

// How a resting box stops touching the floor.
enum class Separation { ColliderOff, ObjectInactive, Destroyed, ColliderOffInReport, BodyOff };

std::string separationName(const ::testing::TestParamInfo<Separation>& info) {
    // Indexed by the enum's value, so the order must follow Separation.
    const char* names[] = {"collider_off", "object_inactive", "destroyed", "collider_off_in_a_report", "body_off"};
    return names[static_cast<int>(info.param)];
}

class SwitchOff : public PhysicsTest, public ::testing::WithParamInterface<Separation> {};

// Switches its own collider off when it enters a trigger.
struct OffOnTrigger : Component {
    static constexpr const char* kClassName = "OffOnTrigger";
    // Changes the collider while the reports of a step are being delivered, which is the case
    // ColliderOffInReport is about.
    void onTriggerEnter(Collider2D&) override { object().getComponent<RectCollider2D>()->setEnabled(false); }
};

// The box starts exactly on the floor, so contact begins within the first ten steps. It is then
// taken away in one of five ways, and the floor must hear a single end for each, with no new begin
// after it.
TEST_P(SwitchOff, EndsTheCollisionWithOneEndReportOnEachSide) {
    ReportLog& floorLog = log(floor());
    Object& crate = box("box", {0, 1.0f}, {1, 1}, BodyType::Dynamic);
    ReportLog& boxLog = log(crate);
    steps(10);
    ASSERT_EQ(floorLog.count("begin", "box"), 1);

    switch (GetParam()) {
        case Separation::ColliderOff: crate.getComponent<RectCollider2D>()->setEnabled(false); break;
        case Separation::ObjectInactive: crate.setActive(false); break;
        case Separation::Destroyed: runtime.destroy(crate); break;
        case Separation::BodyOff: crate.getComponent<Body2D>()->setEnabled(false); break;
        case Separation::ColliderOffInReport: {
            crate.addComponent<OffOnTrigger>();
            // The zone covers the resting box, so the next step reports a trigger entry, and
            // OffOnTrigger acts inside that report.
            Object& zone = box("zone", {0, 1}, {2, 2}, BodyType::Static, false);
            // Done before any step runs, so the zone does not push the box as a solid.
            zone.getComponent<RectCollider2D>()->setTrigger(true);
            break;
        }
    }
    steps(1);
    EXPECT_EQ(floorLog.count("end", "box"), 1);  // in the step right after the switch
    steps(5);
    EXPECT_EQ(floorLog.sequence("box"), "begin continue end");
    // The box itself hears of the end unless it is inactive or gone.
    if (GetParam() == Separation::ColliderOff || GetParam() == Separation::ColliderOffInReport) {
        EXPECT_EQ(boxLog.count("end", "floor"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOff,
                         ::testing::Values(Separation::ColliderOff, Separation::ObjectInactive, Separation::Destroyed,
                                           Separation::ColliderOffInReport, Separation::BodyOff),
                         separationName);

// Turning a character around by negating its x scale changes the collider's shape data but must
// not count as leaving the floor and landing again.
TEST_F(PhysicsTest, MirroringAResizedColliderKeepsItsContactsGoing) {
    ReportLog& floorLog = log(floor());
    Object& crate = box("box", {0, 1.0f}, {1, 1}, BodyType::Dynamic);
    crate.getComponent<Body2D>()->setFixedRotation(true);
    // Makes the mirroring move the shape: its centre jumps between 0.1 and -0.1 beside the object.
    // A centred box would look the same after the flip.
    crate.getComponent<RectCollider2D>()->setOffset({0.1f, 0});
    steps(10);
    for (int i = 0; i < 6; ++i) {
        Vec3 s = crate.transform().localScale();
        crate.transform().setLocalScale({-s.x, s.y, s.z});  // turning around, as characters do
        steps(2);
    }
    // The one begin dates from the first ten steps; six flips add neither a begin nor an end.
    EXPECT_EQ(floorLog.count("begin"), 1);
    EXPECT_EQ(floorLog.count("end"), 0);
}

// Destroys its object on the first trigger it sees.
struct Pickup : Component {
    static constexpr const char* kClassName = "Pickup";
    // Static, so the count can be read after the component is gone. It also outlives a test and
    // must be reset before use.
    static inline int taken = 0;
    void onTriggerEnter(Collider2D&) override {
        ++taken;
        // The object stays in memory until the destruction is carried out, so a second report from
        // the same step could still find it.
        runtime().destroy(object());
    }
};

TEST_F(PhysicsTest, AnObjectBeingDestroyedGetsNoFurtherReports) {
    world.setGravity({0, 0});
    Object& gem = box("gem", {0, 0}, {1, 1}, BodyType::Static, false);
    gem.getComponent<RectCollider2D>()->setTrigger(true);
    gem.addComponent<Pickup>();
    Pickup::taken = 0;
    // Kept because the reference `gem` must not be used once the object is destroyed; the id can
    // still be asked about.
    const ObjectId gemId = gem.id();
    // The two boxes mirror each other in distance and speed, so that neither arrives first: both
    // have 1.25 to cover at speed 5.
    Object& a = box("a", {-2, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    Object& b = box("b", {2, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    a.getComponent<Body2D>()->setVelocity({5, 0});
    b.getComponent<Body2D>()->setVelocity({-5, 0});
    ReportLog& aLog = log(a);
    // Both reach the gem in the same step; it is taken once.
    steps(30);
    EXPECT_EQ(Pickup::taken, 1);
    EXPECT_FALSE(runtime.alive(gemId));
    EXPECT_EQ(aLog.sequence("gem"), "enter leave");  // the survivors still hear of it
}

// A body on the parent uses a collider on its child. Reports must reach both objects, and the link
// must be worked out again when the child is moved away.
TEST_F(PhysicsTest, ReportsReachTheBodysObjectForCollidersOnItsChildren) {
    floor();
    Object& cart = object("cart", {0, 2});
    cart.addComponent<Body2D>();
    ReportLog& cartLog = log(cart);
    // The position is in world space: the wheel starts at 1.5, half a unit under the cart. Falling
    // by 0.5 puts the wheel at 1.0 and the cart at 1.5.
    Object& wheel = object("wheel", {0, 1.5f}, &cart.transform());
    wheel.addComponent<RectCollider2D>()->setSize({1, 1});
    ReportLog& wheelLog = log(wheel);
    steps(60);
    EXPECT_EQ(wheel.getComponent<RectCollider2D>()->attachedBody(), cart.getComponent<Body2D>());
    EXPECT_EQ(cartLog.count("begin", "floor"), 1);
    EXPECT_EQ(wheelLog.count("begin", "floor"), 1);
    // The wheel's bottom rests on the floor's top (y 0.5); the cart sits half a unit above the wheel.
    EXPECT_NEAR(wheel.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.02f);

    // Taken from under the body, the collider stands on a static body of its own,
    // and the cart, with no collider left, falls through the floor.
    wheel.transform().setParent(nullptr);
    steps(30);
    // The former link to the cart's body must be gone, or the wheel would go on holding the cart
    // up.
    EXPECT_EQ(wheel.getComponent<RectCollider2D>()->attachedBody(), nullptr);
    EXPECT_NEAR(wheel.transform().position().y, 1.0f, 0.02f);
    EXPECT_LT(cart.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace ef::test
