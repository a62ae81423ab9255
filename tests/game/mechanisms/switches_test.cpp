// Levers and pressure switches driving lifts and beams.
#include <gtest/gtest.h>

#include "engine/ui/ui_slider.h"
#include "game/mechanisms/controll_rope3.h"
#include "game/mechanisms/controller_rope.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/gat_can.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace ef::game::test {
namespace {

// Presses switches and tilts levers, then checks the heights of lifts and knobs and the state of
// beams. Each pressure switch pairs a trigger on the floor with a lift that moves between two
// markers at one unit per second, so waiting times translate directly into heights. Tests shared
// by the three switch classes come first, followed by flags shared across a class, the countdown
// of the timed mode, and levers. Moving a body by its transform is how a test presses or releases
// a switch.
constexpr float kFree = 3;     // lift height while a switch is free
constexpr float kPressed = 2;  // and while it is pressed
constexpr float kKnobUp = 0.1f;
constexpr float kKnobDown = 0;

class SwitchTest : public MechanismTest {
protected:
    // The floor spans x from -20 to 20, which leaves room for several switches and for the parking
    // spot used by moveAway.
    SwitchTest() { block("floor", -20, 20, 0); }

    // A switch trigger on the floor at x; its lift hangs at liftX, its markers
    // under the lift and the switch (detached before the first frame).
    template <class S>
    S& pressureSwitch(float x, float liftX) {
        Object& o = runtime.createObject("switch");
        o.transform().setPosition({x, 0.25f, 0});
        auto* trigger = o.addComponent<RectCollider2D>();
        // Centred at 0.25 and 0.5 high, the trigger reaches from the floor up to 0.5, so a body
        // standing on the floor overlaps it.
        trigger->setSize({1.2f, 0.5f});
        trigger->setTrigger(true);
        S* s = o.addComponent<S>();
        s->nutbam = &marker("knob", {x, kKnobUp, 0}, &o);
        s->pos1nut = &marker("pos1nut", {x, kKnobUp, 0}, &o);
        s->pos2nut = &marker("pos2nut", {x, kKnobDown, 0}, &o);
        Object& lift = platform("lift", {liftX, kFree, 0});
        s->Rope = &lift;
        // As a child the marker would travel with the lift, so it is a fixed target only because
        // it is detached before the lift moves.
        s->pos1 = &marker("pos1", {liftX, kFree, 0}, &lift);
        s->pos2 = &marker("pos2", {liftX, kPressed, 0}, &lift);
        return *s;
    }
    // Adding 0.5 rounds to the nearest frame; a product just under 36 would otherwise be cut to
    // 35.
    void waitSeconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    // The spot is still on the floor but far from the switches placed by these tests, so a parked
    // body presses none of them.
    static void moveAway(Object& o) { o.transform().setPosition({-15, 0.5f, 0}); }
};

template <class S>
class EverySwitchTest : public SwitchTest {};
using Variants = ::testing::Types<controllerRope, ControllRope3, controllerRope2>;
// Each typed test runs once per switch class. Its base class depends on the type, so inherited
// members need this-> and member templates the extra template keyword.
TYPED_TEST_SUITE(EverySwitchTest, Variants);

// controllerRope2 without deNut behaves as the class-wide variants do.
TYPED_TEST(EverySwitchTest, CharactersAndBoxesPressItAnythingElseDoesNot) {
    auto& s = this->template pressureSwitch<TypeParam>(0, 5);
    // The untagged crate has the same size and place as the box, so the tag alone accounts for a
    // different result.
    std::vector<Object*> pressers{&this->template character<FireController>(0, 0).object(),
                                  &this->template character<IceController>(0, 0).object(), &this->crate(0, 0.4f),
                                  &this->crate(0, 0.4f, "Untagged")};
    for (Object* p : pressers) this->moveAway(*p);
    this->frames(2);
    for (Object* p : pressers) {
        SCOPED_TRACE(p->tag());
        const bool presses = p->tag() != "Untagged";
        p->transform().setPosition({0, 0.5f, 0});
        // The lift has 1 unit to go and needs one second, which leaves half a second for landing
        // and for the contact to be reported.
        this->waitSeconds(1.5f);
        EXPECT_FLOAT_EQ(this->y(s.Rope), presses ? kPressed : kFree);
        EXPECT_FLOAT_EQ(this->y(s.nutbam), presses ? kKnobDown : kKnobUp);
        this->moveAway(*p);
        this->waitSeconds(0.5f);
        // Half a second of climbing leads from 2 to 2.5; the tolerance equals three frames of
        // travel, for a release that is reported late.
        EXPECT_NEAR(this->y(s.Rope), presses ? kPressed + 0.5f : kFree, 0.05f) << "climbs back at one unit per second";
        this->waitSeconds(1);
        EXPECT_FLOAT_EQ(this->y(s.Rope), kFree);
        EXPECT_FLOAT_EQ(this->y(s.nutbam), kKnobUp);
    }
}

TEST_F(SwitchTest, FlagsArePerTagSoOneOfTwoBoxesLeavingLetsTheLiftStepUp) {
    auto& s = pressureSwitch<controllerRope>(0, 5);
    // The boxes cover x from -0.55 to -0.05 and from 0.05 to 0.55, so both fit in the trigger, 1.2
    // wide, without touching.
    crate(-0.3f, 0.4f, tags::kBox, 0.5f);  // stays
    Object& leaving = crate(0.3f, 0.4f, tags::kBox, 0.5f);
    waitSeconds(1.5f);
    ASSERT_FLOAT_EQ(y(s.Rope), kPressed);
    moveAway(leaving);
    // The peak is kept frame by frame because the lift soon sinks again and a single later reading
    // would miss the step. The limit of 0.1 below allows about six frames of climbing.
    float highest = kPressed;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        highest = std::max(highest, y(s.Rope));
    }
    EXPECT_GT(highest, kPressed) << "the box flag is cleared until the remaining box is reported again";
    EXPECT_LT(highest, kPressed + 0.1f);
    waitSeconds(0.5f);
    EXPECT_FLOAT_EQ(y(s.Rope), kPressed) << "the remaining box holds the lift down";
}

TEST_F(SwitchTest, SwitchesOfOneClassWideVariantActAsOneAndTheOtherVariantStaysApart) {
    auto& a = pressureSwitch<controllerRope>(-3, -6);
    auto& b = pressureSwitch<controllerRope>(3, 6);
    // This switch belongs to the other class, whose flags are separate, so the character on a's
    // switch must leave its lift up.
    auto& c = pressureSwitch<ControllRope3>(10, 14);
    auto& ice = character<IceController>(-3, 0);
    waitSeconds(1.5f);
    EXPECT_FLOAT_EQ(y(a.Rope), kPressed);
    EXPECT_FLOAT_EQ(y(b.Rope), kPressed) << "a character on either holds both lifts down";
    EXPECT_FLOAT_EQ(y(b.nutbam), kKnobDown);
    EXPECT_FLOAT_EQ(y(c.Rope), kFree);
    moveAway(ice.object());
    Object& box = crate(10, 0.4f);
    waitSeconds(1.5f);
    EXPECT_FLOAT_EQ(y(a.Rope), kFree) << "leaving clears the flag for both";
    EXPECT_FLOAT_EQ(y(b.Rope), kFree);
    EXPECT_FLOAT_EQ(y(c.Rope), kPressed);
    moveAway(box);
    waitSeconds(1.5f);
    EXPECT_FALSE(ControllRope3::down);
}

class TimedSwitchTest : public SwitchTest {
protected:
    controllerRope2& timed(float timeOpen) {
        auto& s = pressureSwitch<controllerRope2>(0, 5);
        s.timeOpen = timeOpen;
        // Setting deNut turns on the timed mode, which also needs timeSlider. Both are set before
        // the first frame runs.
        s.deNut = &runtime.createObject("deNut", &s.object().transform());
        s.timeSlider = runtime.createObject("timeSlider").addComponent<UiSlider>();
        return s;
    }
};

TEST_F(TimedSwitchTest, HoldsItsLiftStillDuringTheCountdownThenLetsItClimb) {
    auto& s = timed(1);
    Object& box = crate(0, 0.4f);
    waitSeconds(0.5f);
    EXPECT_NEAR(y(s.Rope), kFree - 0.45f, 0.05f) << "a short press moves the lift part of the way";
    EXPECT_FLOAT_EQ(s.timeSlider->max(), 1);
    EXPECT_FLOAT_EQ(s.timeSlider->value(), 1);
    moveAway(box);
    int untilCounting = 0;
    // Stops at the first frame in which the slider leaves its full value, and after 10 frames at
    // most so that a stuck slider fails instead of hanging.
    for (; s.timeSlider->value() == 1 && untilCounting < 10; ++untilCounting) frames(1);
    EXPECT_LE(untilCounting, 3) << "counts from the frame after the release is reported";
    const float held = y(s.Rope);
    std::vector<float> shown;
    for (int i = 0; i < 45; ++i) {
        frames(1);
        // Exact equality is meant: during the countdown the lift must not move at all.
        EXPECT_EQ(y(s.Rope), held) << "frame " << i;
        shown.push_back(s.timeSlider->value());
    }
    // Sorted when read backwards means the values never rise from one frame to the next, though
    // equal neighbours would pass.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the slider runs down";
    // One tick passed in the loop above and 45 here, so 46 of the 60 frames are used and about
    // 0.233 is left.
    EXPECT_NEAR(shown.back(), 1 - 46 * kFrame, 0.001f) << "by the frame time";
    EXPECT_FLOAT_EQ(y(s.nutbam), kKnobUp) << "the knob returns at once";
    waitSeconds(0.5f);
    EXPECT_EQ(s.timeSlider->value(), 0);
    // The countdown takes some 14 of these 30 frames, and the other 16 let the lift climb about
    // 0.27.
    EXPECT_GT(y(s.Rope), held + 0.2f) << "climbs once the time has run out";
}

TEST_F(TimedSwitchTest, ANewPressRefillsTheTime) {
    auto& s = timed(1);
    Object& box = crate(0, 0.4f);
    waitSeconds(0.5f);
    moveAway(box);
    waitSeconds(0.6f);
    ASSERT_LT(s.timeSlider->value(), 0.5f);
    box.transform().setPosition({0, 0.5f, 0});
    waitSeconds(0.2f);
    EXPECT_NEAR(s.timeSlider->value(), 1, 0.02f);
    // The first press lowers the lift by about 0.45 and the countdown holds it there, so a further
    // 0.2 seconds of pressing takes it past half a unit.
    EXPECT_LT(y(s.Rope), kFree - 0.5f) << "pressed again, the lift goes on down";
}

// A lever at a set tilt: with a lift it drives the lift, without one it switches two beams.
struct LeverCase {
    const char* name;
    float degrees;  // counter-clockwise
    bool toPos1;    // the lift goes to pos1 and the beams are on
};

class LeverTest : public MechanismTest, public ::testing::WithParamInterface<LeverCase> {};

TEST_P(LeverTest, TiltPicksTheLiftsMarkerAndTheBeams) {
    const LeverCase& p = GetParam();
    Object& withLift = runtime.createObject("lever");
    withLift.transform().setRotation(Quat::fromEulerZ(p.degrees));
    auto* lever = withLift.addComponent<gatCan>();
    // The lift starts midway between the markers, so a lever that does nothing fails for either
    // tilt.
    lever->Rope = &platform("lift", {0, 2.5f, 0});
    lever->pos1 = &marker("pos1", {0, 3, 0}, &withLift);
    lever->pos2 = &marker("pos2", {0, 2, 0}, &withLift);
    Object& withBeams = runtime.createObject("lever");
    withBeams.transform().setRotation(Quat::fromEulerZ(p.degrees));
    auto* switcher = withBeams.addComponent<gatCan>();
    switcher->tia = &runtime.createObject("tia");
    switcher->tia2 = &runtime.createObject("tia2");
    // The beams begin in the opposite state to the expected one, so the lever has to switch both
    // to pass.
    for (const ObjectRef* beam : {&switcher->tia, &switcher->tia2}) (*beam)->setActive(!p.toPos1);
    frames(30);
    EXPECT_NEAR(y(lever->Rope), p.toPos1 ? 3 : 2, 0.01f) << "markers detached: they keep their places";
    EXPECT_EQ(switcher->tia->activeSelf(), p.toPos1);
    EXPECT_EQ(switcher->tia2->activeSelf(), p.toPos1);
}

// A turn of 190 degrees equals -170 the short way round, which is clockwise, so it gives the same
// result as -25. Upright counts with the clockwise side.
INSTANTIATE_TEST_SUITE_P(Tilts, LeverTest,
                         ::testing::Values(LeverCase{"UprightCountsAsNotTipped", 0, true},
                                           LeverCase{"Clockwise", -25, true},
                                           LeverCase{"CounterClockwise", 25, false},
                                           LeverCase{"PastHalfATurnReadsTheShortWay", 190, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef::game::test
