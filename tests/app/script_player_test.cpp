#include <gtest/gtest.h>

#include <cmath>

#include "app/emberfrost/script_player.h"
#include "engine/core/runtime.h"

namespace ef::app {
namespace {

class NoUi final : public ScriptUi {
public:
    void press(Object&, int) override {}
    void release(Object&, int) override {}
    bool typeText(Object&, const std::string&) override { return false; }
    void keyChanged(Key, bool) override {}
};

// "until flag" holds once `flag` is set.
class FlagConditions final : public ScriptConditions {
public:
    bool flag = false;
    std::function<bool()> compile(const std::string&) override {
        return [this] { return flag; };
    }
    std::string state() override { return flag ? "flag" : "no flag"; }
};

// The run frame on which the script's first key press is first held.
long frameOfFirstPress(const char* text, int frameRate, float timeScale = 1) {
    Runtime runtime;
    runtime.time().setTimeScale(timeScale);
    NoUi ui;
    FlagConditions conditions;
    ScriptPlayer player(runtime, parseInputScript(text, "t"), ui, conditions);
    const double seconds = 1.0 / frameRate;
    for (long frame = 1; frame <= 10 * frameRate; ++frame) {
        player.beforeFrame(seconds);
        runtime.frame(seconds);
        if (runtime.input().key(Key::RightArrow)) return frame;
    }
    return -1;
}

// A line at frame F acts on the first frame that ends at or after F/60 s.
TEST(ScriptPlayer, LinesActByRunTimeAtEveryFrameRate) {
    struct Case {
        int frameRate;
        long expected;
    };
    for (Case c : {Case{60, 90}, Case{30, 45}, Case{120, 180}, Case{144, 216}, Case{45, 68}}) {
        EXPECT_EQ(frameOfFirstPress("90 key down RightArrow\n", c.frameRate), c.expected) << c.frameRate << " fps";
        EXPECT_EQ(frameOfFirstPress("7 key down RightArrow\n", c.frameRate),
                  static_cast<long>(std::ceil(7.0 * c.frameRate / 60 - 1e-9)))
            << c.frameRate << " fps";
    }
}

TEST(ScriptPlayer, RunTimeCountsWhileTimeIsStopped) {
    EXPECT_EQ(frameOfFirstPress("90 key down RightArrow\n", 144, 0), 216);
}

TEST(ScriptPlayer, FinishesAfterItsLastLineWithTheTimeSinceIt) {
    Runtime runtime;
    NoUi ui;
    FlagConditions conditions;
    ScriptPlayer player(runtime, parseInputScript("3 key down RightArrow\n6 key up RightArrow\n", "t"), ui, conditions);
    for (int frame = 1; frame <= 12; ++frame) {
        EXPECT_EQ(player.finished(), frame > 3) << frame;  // 30 fps: the second line is due on frame 3
        player.beforeFrame(1.0 / 30);
        runtime.frame(1.0 / 30);
    }
    EXPECT_NEAR(player.secondsSinceLastEvent(), 9.0 / 30, 1e-9);
}

// Lines after an "until" line count from the start of the frame on which it holds.
TEST(ScriptPlayer, LinesAfterAnUntilCountFromTheFrameItHolds) {
    for (int frameRate : {30, 60, 144}) {
        Runtime runtime;
        NoUi ui;
        FlagConditions conditions;
        ScriptPlayer player(runtime, parseInputScript("until flag\n30 key down RightArrow\n", "t"), ui, conditions);
        const double seconds = 1.0 / frameRate;
        long pressed = -1;
        for (long frame = 1; frame <= 4 * frameRate && pressed < 0; ++frame) {
            conditions.flag = frame > frameRate;  // holds from the second second on
            player.beforeFrame(seconds);
            runtime.frame(seconds);
            if (runtime.input().key(Key::RightArrow)) pressed = frame;
        }
        EXPECT_EQ(pressed, frameRate + frameRate / 2) << frameRate << " fps";
    }
}

}  // namespace
}  // namespace ef::app
