/*
 * Checks the order, number and timing of the reports that trigger colliders and 3D volumes send to
 * the objects on both sides of an overlap. ReportLog components are attached before the first step
 * and write down each report with its frame number. The tests then compare counts and collapsed
 * sequences such as "enter stay leave". Gravity is off in the fixture, so bodies move only by a
 * velocity they are given, and overlaps last exactly as long as a test intends.
 */
#include "physics_test_support.h"

namespace ef::test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() { world.setGravity({0, 0}); }
    // By default the zone has no body, and then `type` has no effect. It spans 2 by 2, one unit to
    // each side of its position.
    Object& zone(Vec2 position, BodyType type = BodyType::Static, bool withBody = false) {
        Object& z = box("zone", position, {2, 2}, type, withBody);
        z.getComponent<RectCollider2D>()->setTrigger(true);
        return z;
    }
};

// Enter in one step, stay in each following step while inside, leave once.
void expectPassage(const ReportLog& log, const std::string& other) {
    // sequence() folds repeats together, so "enter stay leave" alone would also accept stays with
    // gaps or several in one frame. The frame numbers below rule that out.
    EXPECT_EQ(log.sequence(other), "enter stay leave");
    ASSERT_EQ(log.count("enter", other), 1);
    ASSERT_EQ(log.count("leave", other), 1);
    // The first stay belongs to the frame after the enter, each further stay to the next one, and
    // the leave to the frame right after the last stay.
    unsigned long long expected = log.first("enter")->frame + 1;
    for (const auto& e : log.entries) {
        if (e.kind != "stay" || e.other != other) continue;
        EXPECT_EQ(e.frame, expected);
        ++expected;
    }
    EXPECT_EQ(log.first("leave")->frame, expected);
    EXPECT_GE(log.count("stay", other), 5);
}

TEST_F(TriggerTest, ABodyPassingThroughReportsEnterOnceStayEveryStepAndLeaveOnceOnBothSides) {
    ReportLog& zoneLog = log(zone({0, 0}));
    Object& crate = box("box", {-3, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    crate.getComponent<Body2D>()->setVelocity({5, 0});
    ReportLog& boxLog = log(crate);
    // The box moves 5 * 0.02 = 0.1 per step, so 80 steps take it from -3 to 5. It overlaps the
    // zone while its centre is between -1.25 and 1.25, about 25 steps, far more than the five
    // stays required.
    steps(80);
    expectPassage(zoneLog, "box");
    expectPassage(boxLog, "zone");
    // A trigger does not block.
    EXPECT_GT(crate.transform().position().x, 3.0f);
    EXPECT_EQ(boxLog.count("begin"), 0);
}

struct Pairing {
    const char* name;
    BodyType zoneType;
    bool zoneHasBody;
    BodyType otherType;
    bool otherHasBody;
    bool otherIsTrigger;
    bool reports;
};

class TriggerPairing : public TriggerTest, public ::testing::WithParamInterface<Pairing> {};

// The two colliders overlap from the start and nothing moves, so only the kinds of body decide
// whether a report comes.
TEST_P(TriggerPairing, TriggersReportWithAnyBodyExceptBetweenTwoStaticOnes) {
    const Pairing& p = GetParam();
    ReportLog& zoneLog = log(zone({0, 0}, p.zoneType, p.zoneHasBody));
    Object& other = box("other", {0.5f, 0}, {0.5f, 0.5f}, p.otherType, p.otherHasBody);
    other.getComponent<RectCollider2D>()->setTrigger(p.otherIsTrigger);
    ReportLog& otherLog = log(other);
    steps(3);
    EXPECT_EQ(zoneLog.count("enter", "other"), p.reports ? 1 : 0);
    EXPECT_EQ(otherLog.count("enter", "zone"), p.reports ? 1 : 0);
    // Three steps make one enter and two stays. The second and third must not enter again.
    EXPECT_EQ(zoneLog.count("stay", "other"), p.reports ? 2 : 0);
}

// A collider without a body counts as static. "kinematic_static" shows that no dynamic body is
// needed, and "static_bodies" that having bodies is not enough when both are static.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerPairing,
    ::testing::Values(Pairing{"static_dynamic", BodyType::Static, false, BodyType::Dynamic, true, false, true},
                      Pairing{"static_kinematic", BodyType::Static, false, BodyType::Kinematic, true, false, true},
                      Pairing{"kinematic_static", BodyType::Kinematic, true, BodyType::Static, false, false, true},
                      Pairing{"trigger_trigger", BodyType::Static, false, BodyType::Dynamic, true, true, true},
                      Pairing{"static_static", BodyType::Static, false, BodyType::Static, false, false, false},
                      Pairing{"static_bodies", BodyType::Static, true, BodyType::Static, true, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TriggerTest, SwitchingATriggerOffLeavesOnceAndOnAgainEntersAgain) {
    Object& z = zone({0, 0});
    ReportLog& zoneLog = log(z);
    ReportLog& boxLog = log(box("box", {0, 0}, {0.5f, 0.5f}, BodyType::Dynamic));
    steps(3);
    // Only the collider goes off while the objects stay where they are, so the leave has to come
    // from the switch and not from movement. Three steps follow to show that it is not repeated.
    z.getComponent<RectCollider2D>()->setEnabled(false);
    steps(3);
    EXPECT_EQ(boxLog.sequence("zone"), "enter stay leave");
    EXPECT_EQ(boxLog.count("leave"), 1);
    EXPECT_EQ(zoneLog.sequence("box"), "enter stay leave");  // the zone's object still listens
    z.getComponent<RectCollider2D>()->setEnabled(true);
    steps(2);
    // Two steps after the switch give one enter and one stay, as for a new overlap.
    EXPECT_EQ(boxLog.sequence("zone"), "enter stay leave enter stay");
}

// Switches a collider off on its first trigger enter, as a death does.
struct SwitchOffOnEnter : Component {
    static constexpr const char* kClassName = "SwitchOffOnEnter";
    // Must be set before the first step, because the handler uses it without a check.
    Collider2D* target = nullptr;
    void onTriggerEnter(Collider2D&) override { target->setEnabled(false); }
};

// Every overlap that begins in a step is entered, whichever switches the collider
// off first: what a step reports does not depend on the order objects were made in.
TEST_F(TriggerTest, ACollidersSwitchOffInAStepStillEntersEveryOverlapOfThatStep) {
    // The same scene is built with the switching zone made before and after the other one.
    // Whichever is told first, the other zone's log must read the same.
    for (bool killerFirst : {true, false}) {
        SCOPED_TRACE(killerFirst ? "the switching zone made first" : "the switching zone made last");
        Object* killer = nullptr;
        if (killerFirst) killer = &zone({0, 0});
        ReportLog& otherLog = log(zone({0.5f, 0}));
        if (!killerFirst) killer = &zone({0, 0});
        // Spans 0 to 0.5 in x, inside both zones, so both overlaps begin in the same step.
        Object& crate = box("box", {0.25f, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
        killer->addComponent<SwitchOffOnEnter>()->target = crate.getComponent<RectCollider2D>();
        steps(2);
        // The collider goes off in the step in which it entered, so no stay can come between.
        EXPECT_EQ(otherLog.sequence("box"), "enter leave");
        for (Object* o : {killer, &crate}) runtime.destroy(*o);
        // Everything is destroyed and a step is run, so that the next pass does not meet objects
        // of the same names left over from this one.
        runtime.destroy(otherLog.object());
        steps(1);
    }
}

TEST_F(TriggerTest, VolumesReportEnterOnceToBothSidesAndNeverFrom2DColliders) {
    Object& area = object("area", {0, 0});
    area.addComponent<TriggerVolume3D>()->setSize({2, 2, 2});
    // The area carries a 3D volume and a 2D trigger at once, so a mix-up between the two systems
    // would show in its log.
    area.addComponent<RectCollider2D>()->setTrigger(true);
    ReportLog& areaLog = log(area);
    Object& walker = object("walker", {5, 0});
    walker.addComponent<TriggerVolume3D>();
    ReportLog& walkerLog = log(walker);
    Object& flat = box("flat", {0.2f, 0}, {1, 1}, BodyType::Dynamic);  // 2D only, inside the area
    steps(2);
    EXPECT_EQ(walkerLog.count("enter3d"), 0);

    walker.transform().setPosition({1.2f, 0, 0});
    // Three steps inside and still a count of one: the enter is not repeated while the overlap
    // lasts.
    steps(3);
    EXPECT_EQ(areaLog.count("enter3d", "walker"), 1);
    EXPECT_EQ(walkerLog.count("enter3d", "area"), 1);

    // Unchanged in x and y, so only a test that includes z ends the overlap. Coming back must then
    // count as a second enter.
    walker.transform().setPosition({1.2f, 0, 5});  // beside it in depth
    steps(1);
    walker.transform().setPosition({1.2f, 0, 0});
    steps(1);
    EXPECT_EQ(walkerLog.count("enter3d", "area"), 2);
    EXPECT_EQ(areaLog.count("enter3d", "flat"), 0);
    EXPECT_EQ(areaLog.count("enter", "flat"), 1);  // the 2D trigger saw it
    (void)flat;
}

}  // namespace
}  // namespace ef::test
