/*
 * Plays short scripts of presses, releases and application pauses against a button and compares
 * the state it reports after each frame. Every script character acts first and one frame follows,
 * so a script and its expected states have equal length. Each case builds its own runtime and
 * button, so nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/core/touch_button.h"

namespace ef::game {
namespace {

// Before each frame: 'd' pointer down, 'u' pointer up, 'b' down and up, 'p' the
// application pauses, 'r' it resumes, '.' nothing. After it: the state the
// button reports.
struct Case {
    const char* name;
    std::string script;
    std::vector<ButtonState> states;
};

using S = ButtonState;

class TouchButtonTest : public ::testing::TestWithParam<Case> {};

TEST_P(TouchButtonTest, StatesFollowPresses) {
    Runtime runtime;
    auto* button = runtime.createObject("btnW").addComponent<touchButton>();
    std::vector<ButtonState> seen;
    for (char step : GetParam().script) {
        switch (step) {
            case 'd': button->PressDown(); break;
            case 'u': button->Release(); break;
            // Both calls come before the same frame, so no frame sees the button down and it keeps
            // reporting None.
            case 'b': button->PressDown(); button->Release(); break;
            // The pause goes to the runtime's input, not to the button. A held button must still
            // report Released for one frame, then None, without a call to Release.
            case 'p': runtime.input().applicationPause(true); break;
            case 'r': runtime.input().applicationPause(false); break;
        }
        runtime.frame(1.0 / 60.0);
        seen.push_back(button->CurrentState);
    }
    EXPECT_EQ(seen, GetParam().states);
}

// In "dd.u" the second down reports Held, not PressedDown again, and downs are not counted: the
// single up gives Released.
INSTANTIATE_TEST_SUITE_P(
    Presses, TouchButtonTest,
    ::testing::Values(Case{"HeldThreeFrames", "d..u.", {S::PressedDown, S::Held, S::Held, S::Released, S::None}},
                      Case{"OneFrameTap", "du.", {S::PressedDown, S::Released, S::None}},
                      Case{"DownAndUpBetweenFramesIsLost", "b.", {S::None, S::None}},
                      Case{"PauseReleasesAHeldButton", "d.p.", {S::PressedDown, S::Held, S::Released, S::None}},
                      Case{"ResumeChangesNothing", "d.r.", {S::PressedDown, S::Held, S::Held, S::Held}},
                      Case{"SecondDownChangesNothingOneUpEnds", "dd.u", {S::PressedDown, S::Held, S::Held, S::Released}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef::game
