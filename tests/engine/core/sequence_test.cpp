/*
 * Checks when coroutine sequences and delayed calls resume within the frame loop. Stepper appends
 * a word at each stage, and its late hook can add "late" as a marker, so the order in `steps`
 * shows where in a frame a sequence woke. Waits count scaled game time in frames of 1/60 s, and
 * the checks stand a little before and after the due time.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "tests/engine/core/test_components.h"

namespace ef::test {
namespace {

struct Stepper : Component {
    static constexpr const char* kClassName = "Stepper";
    std::vector<std::string> steps;
    // Read in the sequence's first step, so it must be set before the sequence is started.
    float wait = 0;
    bool noteLate = false;

    Sequence waitThenMark() {
        steps.push_back("begin");
        co_await waitSeconds(wait);
        steps.push_back("after wait");
        co_await nextFrame();
        steps.push_back("next frame");
    }
    Sequence endOfFrameMark() {
        co_await endOfFrame();
        steps.push_back("end of frame");
    }
    void onLateFrame() override {
        if (noteLate) steps.push_back("late");
    }
    void ping() { steps.push_back("ping"); }
    // Gives the names that startSequence("..."), stopSequence and invoke look up. endOfFrameMark
    // is not listed, so it is started from its Sequence object.
    static void describe(ClassBuilder<Stepper>& c) {
        c.sequence("waitThenMark", &Stepper::waitThenMark).method("ping", &Stepper::ping);
    }
};

using Steps = std::vector<std::string>;

// A zero wait still gives up the current step. The full list is begin, after wait, late, next
// frame, late, which puts "next frame" at index 3, ahead of the second frame's late hook.
TEST_F(RuntimeTest, FirstStepRunsAtOnceAndZeroWaitResumesNextFrame) {
    auto* s = runtime.createObject("s").addComponent<Stepper>();
    s->noteLate = true;
    s->startSequence(s->waitThenMark());
    EXPECT_EQ(s->steps, Steps{"begin"});
    frames(1);
    EXPECT_EQ(s->steps, (Steps{"begin", "after wait", "late"}));
    frames(1);
    EXPECT_EQ(s->steps.back(), "late");
    EXPECT_EQ(s->steps[3], "next frame");
}

TEST_F(RuntimeTest, GameTimeWaitStandsStillWhilePaused) {
    auto* s = runtime.createObject("s").addComponent<Stepper>();
    s->wait = 0.11f;
    s->startSequence(s->waitThenMark());
    runtime.time().setTimeScale(0);
    // Two seconds of real time pass but no game time, so the whole 0.11 s is still to wait
    // afterwards.
    frames(120);
    EXPECT_EQ(s->steps, Steps{"begin"});
    runtime.time().setTimeScale(1);
    frames(6);  // 0.100 s
    EXPECT_EQ(s->steps.size(), 1u);
    frames(1);  // 0.117 s
    EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(RuntimeTest, SequenceEndsWhenObjectIsDeactivatedOrStopped) {
    Object& o = runtime.createObject("s");
    auto* s = o.addComponent<Stepper>();
    s->wait = 0.05f;
    EXPECT_TRUE(s->startSequence("waitThenMark"));
    o.setActive(false);
    // Reactivating must not revive the sequence; ten frames are 0.167 s, well past its 0.05 s
    // wait.
    o.setActive(true);
    frames(10);
    EXPECT_EQ(s->steps, Steps{"begin"});

    s->startSequence("waitThenMark");
    s->stopSequence("waitThenMark");
    frames(10);
    EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "after wait"), 0);
}

TEST_F(RuntimeTest, EndOfFrameWaitResumesAfterLateHooks) {
    auto* s = runtime.createObject("s").addComponent<Stepper>();
    s->noteLate = true;
    // Gets the first frame over, so that the list checked below holds one ordinary frame.
    frames(1);
    s->steps.clear();
    s->startSequence(s->endOfFrameMark());
    frames(1);
    EXPECT_EQ(s->steps, (Steps{"late", "end of frame"}));
}

TEST_F(RuntimeTest, DelayedCallByName) {
    auto* s = runtime.createObject("s").addComponent<Stepper>();
    s->invoke("ping", 0.1f);
    EXPECT_TRUE(s->isInvoking("ping"));
    // Five frames are 0.083 s and seven 0.117 s; the sixth falls on the 0.1 s limit itself and is
    // not checked.
    frames(5);
    EXPECT_TRUE(std::find(s->steps.begin(), s->steps.end(), "ping") == s->steps.end());
    frames(2);
    EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "ping"), 1);
    EXPECT_FALSE(s->isInvoking("ping"));
}

}  // namespace
}  // namespace ef::test
