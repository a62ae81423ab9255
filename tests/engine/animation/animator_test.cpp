/*
 * Runs an Animator inside a full Runtime and checks what its state machine does to the components
 * beside it. The fixture registers the animation system, then builds one object holding a receiver
 * and an animator that uses the shared test machine. Tests set parameters first and then run
 * frames, because a parameter takes effect when a frame advances the machine. Results are read
 * from the receiver's counters, the animator's state and pose, or the captured log.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "machine_fixture.h"

namespace ef {
namespace {

// The names given in describe are the strings animation events carry, so they must match the
// machine's "method" entries. steps adds up the event argument instead of counting calls: with an
// argument of 2, two calls give 4.
struct Receiver : Component {
    static constexpr const char* kClassName = "TestAnimReceiver";
    static void describe(ClassBuilder<Receiver>& c) {
        c.method("pDie", &Receiver::pDie).method("step", &Receiver::step).method("hide", &Receiver::hide).sequence(
            "onIdleStart", &Receiver::idleSequence);
    }
    void pDie() { ++dies; }
    void step(int n) { steps += n; }
    void hide() { object().setActive(false); }
    // The co_return makes this a coroutine although it waits for nothing, so an event can start it
    // as a sequence. The counter shows that its body ran.
    Sequence idleSequence() {
        ++idleStarts;
        co_return;
    }
    int dies = 0, steps = 0, idleStarts = 0;
};

// A second class answering one of the same names.
struct Listener : Component {
    static constexpr const char* kClassName = "TestAnimListener";
    static void describe(ClassBuilder<Listener>& c) { c.method("pDie", &Listener::pDie); }
    void pDie() { ++dies; }
    int dies = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        runtime.addSystem(std::make_unique<AnimationSystem>());
        object = &runtime.createObject("Fire");
        receiver = object->addComponent<Receiver>();
        // Receiver and animator sit on the same object, since events are delivered to the
        // components of the animator's own object.
        animator = object->addComponent<Animator>();
        animator->setController(test::machine());
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime.frame(dt);
    }

    Runtime runtime;
    Object* object = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsCallTheMethodOncePerPassOnEveryReceiver) {
    auto* listener = object->addComponent<Listener>();
    animator->setBool("isRun", true);
    frames(60);  // 1 s of a 0.5 s loop: two passes through the event at 0.25 (argument 2)
    EXPECT_EQ(receiver->steps, 4);
    // Die is reached from any state. Its event sits at the very end of a 1 s clip that does not
    // loop, so the 2 s run below passes it once and then stays at the end.
    animator->setBool("isDie", true);
    frames(120);
    EXPECT_EQ(receiver->dies, 1);
    EXPECT_EQ(listener->dies, 1);
}

TEST_F(AnimatorTest, AnEventNamingASequenceStartsIt) {
    // The idle clip has its event at time 0, so the very first frame must already deliver it.
    frames(1);
    EXPECT_EQ(receiver->idleStarts, 1);
}

TEST_F(AnimatorTest, SwitchedOffItHoldsPoseTimeAndEvents) {
    animator->setBool("isRun", true);
    // Six frames are about 0.1 s into Run, short of the step event at 0.25 s, so steps is still 0
    // when the animator is switched off.
    frames(6);
    const float time = animator->normalizedTime();
    const AnimationPose pose = animator->pose();
    animator->setEnabled(false);
    animator->setBool("isRun", false);  // parameters still take effect, on the next advance
    frames(120);
    EXPECT_EQ(receiver->steps, 0);
    EXPECT_EQ(animator->normalizedTime(), time);
    EXPECT_EQ(animator->pose(), pose);
    EXPECT_TRUE(animator->isName("Run"));
    // Set back to true before enabling, so the machine does not see the false value and stays in
    // Run. The next second then covers about 0.1 s to 1.1 s, which holds the events at 0.25 s and
    // 0.75 s: 2 + 2 = 4.
    animator->setBool("isRun", true);
    animator->setEnabled(true);
    frames(60);
    EXPECT_EQ(receiver->steps, 4);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndWhileInactive) {
    animator->setBool("isRun", true);
    frames(1);
    const float time = animator->normalizedTime();
    // Frames still run at scale 0, but no game time passes, so the animator must not move even by
    // rounding; the comparison is exact.
    runtime.time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(animator->normalizedTime(), time);
    runtime.time().setTimeScale(1);
    object->setActive(false);
    frames(60);
    EXPECT_EQ(animator->normalizedTime(), time);
    EXPECT_EQ(receiver->steps, 0);
}

TEST_F(AnimatorTest, AReceiverThatDeactivatesTheObjectEndsTheFramesEvents) {
    // This replaces the fixture's machine. Its hide event comes first and deactivates the object
    // while pDie is still due in the same frame, so pDie must be dropped.
    animator->setController(AnimationController::fromJson(nlohmann::json::parse(R"({
      "format": "ef-animation", "version": 1,
      "clips": {"win": {"length": 1, "events": [{"time": 0.1, "method": "hide"}, {"time": 0.2, "method": "pDie"}]}},
      "layers": [{"name": "Base Layer", "states": [{"name": "Win", "clip": "win"}]}]})"),
                                                          "win.json"));
    frames(1, 0.3);  // one frame passes both events
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(receiver->dies, 0);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverWarnsOnce) {
    // The member now points at an object that has no Receiver. Its step event comes up twice in
    // the 60 frames, at 0.25 s and 0.75 s, yet the message may appear once.
    object = &runtime.createObject("Box");
    auto* lonely = object->addComponent<Animator>();
    lonely->setController(test::machine());
    log::Capture capture;
    lonely->setBool("isRun", true);
    frames(60);
    EXPECT_EQ(capture.count("animation event \"step\" of fixture.json has no receiver on \"Box\""), 1);
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
    Object& other = runtime.createObject("Other");
    other.addComponent<Animator>()->setController(test::machine());
    // The frames that follow would reach the destroyed animator if the system still held it. The
    // remaining one must then count its usual 4.
    runtime.destroy(other);
    frames(3);
    animator->setBool("isRun", true);
    frames(60);
    EXPECT_EQ(receiver->steps, 4);
}

TEST_F(AnimatorTest, LoadsItsMachineFromTheControllerField) {
    ContentPaths::setRoot(EF_CONTENT_DIR);
    animator->setController(AnimationRef{"animations/fire_character.json"});
    // The default state is current as soon as the controller is set, before any frame runs. The
    // full name is the layer, a dot and the state.
    EXPECT_EQ(animator->currentStateName(), "Base Layer.FireIdle");
    log::Capture capture;
    // A failed load does not keep the previous machine: the animator ends up without a controller,
    // and one log line reports it.
    animator->setController(AnimationRef{"animations/missing.json"});
    EXPECT_FALSE(animator->hasController());
    EXPECT_EQ(capture.lines().size(), 1u);
    // The root is set through a static call and outlasts the test, so it is cleared for those that
    // follow.
    ContentPaths::setRoot({});
}

}  // namespace
}  // namespace ef
