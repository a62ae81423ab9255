/*
 * Builds SDL events by hand, passes them to the event pump and checks what the runtime's input
 * reports for the frame that follows. Most cases go through the fixture's feed, which handles a
 * batch of events and then begins one input frame, so a batch counts as simultaneous. The shortcut
 * cases also hang a ControlShortcuts on the pump and advance it with frameStarted, recording
 * presses and releases through hooks. State carries over from one feed to the next within a test,
 * so the order of the batches matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/sdl/control_shortcuts.h"
#include "engine/sdl/sdl_event_pump.h"

namespace ef {
namespace {

// The event is zeroed first, so fields not set here, such as the scancode and modifiers, read as
// 0.
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event pad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The value spans the Sint16 range, negative to the left.
SDL_Event stick(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

class SdlEventPumpTest : public ::testing::Test {
protected:
    // Feeds events, then starts a frame of input.
    void feed(std::initializer_list<SDL_Event> events) {
        // Presses and releases become visible only with beginFrame, and edge queries such as
        // keyDown hold until the next feed.
        for (const SDL_Event& e : events) pump.handle(e);
        input.beginFrame();
    }

    // Declared first because the input reference and the pump are both initialised from it.
    Runtime runtime;
    Input& input = runtime.input();
    SdlEventPump pump{runtime, nullptr};
};

TEST_F(SdlEventPumpTest, KeyboardKeysAndButtons) {
    feed({key(SDLK_LEFT, true), key(SDLK_SPACE, true), key(SDLK_ESCAPE, true), key(SDLK_q, true)});
    EXPECT_TRUE(input.keyDown(Key::LeftArrow));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1);
    EXPECT_TRUE(input.key(Key::Space));
    EXPECT_TRUE(input.buttonDown(Button::Jump));
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.key(Key::Q));

    // The left key goes on being held through the repeat, while space goes up and ends the jump
    // button with it.
    feed({key(SDLK_LEFT, true, true), key(SDLK_SPACE, false)});  // a repeat is no new press
    EXPECT_FALSE(input.keyDown(Key::LeftArrow));
    EXPECT_TRUE(input.key(Key::LeftArrow));
    EXPECT_TRUE(input.buttonUp(Button::Jump));
}

TEST_F(SdlEventPumpTest, ControllerActsAsTheArrowKeysAndJump) {
    feed({pad(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(input.keyDown(Key::UpArrow));
    EXPECT_TRUE(input.buttonDown(Button::Jump));

    // The d-pad and the keyboard hold one key together: it stays held until both let go.
    feed({pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), key(SDLK_LEFT, true), pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)});
    EXPECT_TRUE(input.key(Key::LeftArrow));
    feed({key(SDLK_LEFT, false)});
    EXPECT_TRUE(input.keyUp(Key::LeftArrow));

    // Past the dead zone the stick does two things: it gives an analogue axis value, here about
    // -0.916, and it holds the left arrow key.
    feed({stick(-30000)});
    EXPECT_NEAR(input.axis("Horizontal"), -30000.0f / 32767, 1e-5f);
    EXPECT_TRUE(input.key(Key::LeftArrow));
    // 1000 is about 0.03 of full travel. The axis reads exactly 0 rather than that small value,
    // and the arrow key is let go.
    feed({stick(1000)});  // inside the dead zone
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_FALSE(input.key(Key::LeftArrow));

    feed({pad(SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_TRUE(input.keyDown(Key::Escape));
}

TEST_F(SdlEventPumpTest, FocusLossAndMinimisingPauseOnceAndRestoringResumes) {
    // Both events ask for a pause within one frame, yet only one pause entry may result.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(input.pauseEvents(), std::vector<bool>{true});
    // Focus loss and minimising are separate reasons to pause, so undoing one of them reports
    // nothing while the other lasts.
    feed({windowEvent(SDL_WINDOWEVENT_RESTORED)});  // still without focus
    EXPECT_TRUE(input.pauseEvents().empty());
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(input.pauseEvents(), std::vector<bool>{false});
}

TEST_F(SdlEventPumpTest, PauseReleasesWhatIsHeld) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    feed({down, key(SDLK_RIGHT, true)});
    ASSERT_EQ(input.heldPointers().size(), 1u);
    EXPECT_EQ(input.heldPointers()[0].position, (Vec2{100, 200}));
    // No button-up or key-up event is fed here: the pump itself has to end the held pointer and
    // key when the focus goes.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(input.heldPointers().empty());
    EXPECT_TRUE(input.keyUp(Key::RightArrow));
}

TEST_F(SdlEventPumpTest, MouseIsPointerZeroAndFingersTheNextPointers) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_Event synthetic = press;  // the mouse event SDL makes from a touch
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // Three events go in and two pointer events come out: the synthetic press is dropped, since
    // the finger already stands for that touch.
    feed({press, finger, synthetic});
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].pointerId, 0);
    EXPECT_TRUE(input.pointerEvents()[0].primary);
    EXPECT_EQ(input.pointerEvents()[1].pointerId, 1);
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640 and 0.25 * 720 =
    // 180.
    EXPECT_EQ(input.pointerEvents()[1].position, (Vec2{640, 180}));

    SDL_Event lift = finger;
    lift.type = SDL_FINGERUP;
    feed({lift});
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].phase, PointerPhase::Up);
    // The lift carries SDL's finger id 77 and must map back to the pointer id given at the touch.
    EXPECT_EQ(input.pointerEvents()[0].pointerId, 1);
}

TEST_F(SdlEventPumpTest, ShortcutsHoldNamedControlsWithTheirOwnPointers) {
    ControlShortcuts shortcuts;
    std::vector<std::pair<std::string, int>> pressed;
    std::vector<int> released;
    // The press hook answers whether the named control exists. The release hook gets only the id,
    // so the id alone must identify the press.
    shortcuts.setHooks(
        [&](std::string_view name, int id) {
            pressed.emplace_back(name, id);
            return name != "btnSwap";  // no swap control in this scene
        },
        [&](int id) { released.push_back(id); });
    pump.setShortcuts(&shortcuts);

    // Events are handled before frameStarted, the order in which a press made this frame is
    // counted as its first.
    auto frame = [&](std::initializer_list<SDL_Event> events) {
        feed(events);
        shortcuts.frameStarted();
    };
    frame({key(SDLK_LEFT, true), pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), key(SDLK_TAB, true),
           pad(SDL_CONTROLLER_BUTTON_A, true)});
    using Presses = std::vector<std::pair<std::string, int>>;
    // Four inputs give three presses: the left key and the d-pad share btnA under id 100, so the
    // second of them adds nothing.
    EXPECT_EQ(pressed, (Presses{{"btnA", 100}, {"btnSwap", 103}, {"btnW", 102}}));
    frame({});
    frame({key(SDLK_LEFT, false), key(SDLK_TAB, false)});
    // The press hook answered false for btnSwap, so letting go of Tab must not release id 103.
    EXPECT_TRUE(released.empty());  // the d-pad still holds left; swap was never held
    frame({pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), pad(SDL_CONTROLLER_BUTTON_A, false)});
    // Both controls have been held for more than two frames by now, so their releases go out
    // without further delay.
    EXPECT_EQ(released, (std::vector<int>{100, 102}));
}

// A key let go before its control was held for two frames keeps it held until
// just before the third; a longer press lets go with the key.
TEST_F(SdlEventPumpTest, ShortcutsHoldATapForTwoFrames) {
    struct Case {
        const char* name;
        int keyUpAfter;   // frames started between the key's down and up
        int releasedAt;   // frame (counting from 1, the first with the press) whose input has the release
    };
    // The release falls in frame max(3, keyUpAfter + 1): a key up after 1 frame is stretched to
    // frame 3, and one up after 5 frames is released in frame 6.
    const Case cases[] = {{"tap within a frame", 0, 3}, {"one frame", 1, 3}, {"two frames", 2, 3}, {"five frames", 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlShortcuts shortcuts;
        std::vector<int> releasedBefore;  // per frame: releases so far
        int releases = 0;
        shortcuts.setHooks([](std::string_view, int) { return true; }, [&](int) { ++releases; });
        pump.setShortcuts(&shortcuts);
        pump.handle(key(SDLK_TAB, true));
        for (int f = 1; f <= 8; ++f) {
            // With keyUpAfter 0 the key goes up before the first frame starts, with 2 just before
            // the third.
            if (f - 1 == c.keyUpAfter) pump.handle(key(SDLK_TAB, false));
            shortcuts.frameStarted();
            releasedBefore.push_back(releases);
        }
        // The pump belongs to the fixture and outlives this iteration's shortcuts, so it is
        // detached before they are destroyed.
        pump.setShortcuts(nullptr);
        // Without a release the search below would run to the end and give a meaningless frame
        // number.
        ASSERT_EQ(releases, 1);
        // Index 0 holds the count after frame 1, so 1 is added to turn the index into a frame
        // number.
        EXPECT_EQ(std::find(releasedBefore.begin(), releasedBefore.end(), 1) - releasedBefore.begin() + 1, c.releasedAt);
    }
}

TEST_F(SdlEventPumpTest, ShortcutTapPressedAgainStaysHeldAndPauseLetsGoAtOnce) {
    ControlShortcuts shortcuts;
    int presses = 0, releases = 0;
    // The comma expression counts the press and then answers true, meaning that the control was
    // found.
    shortcuts.setHooks([&](std::string_view, int) { return ++presses, true; }, [&](int) { ++releases; });
    pump.setShortcuts(&shortcuts);
    pump.handle(key(SDLK_UP, true));
    pump.handle(key(SDLK_UP, false));
    pump.handle(key(SDLK_UP, true));  // down again before the tap's release went out
    // Four frames outlast the two-frame hold, so a release still pending from the first tap would
    // show up here.
    for (int f = 0; f < 4; ++f) shortcuts.frameStarted();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0) << "the key is down again";
    pump.handle(key(SDLK_LEFT, true));
    pump.handle(key(SDLK_LEFT, false));
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // One release is for the held up key, the other for the left tap whose release was still
    // waiting. Neither needs another frameStarted.
    EXPECT_EQ(releases, 2) << "a pause ends every press, taps included";
    pump.setShortcuts(nullptr);
}

TEST_F(SdlEventPumpTest, QuitAsksTheRuntimeToStop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed({quit});
    EXPECT_TRUE(runtime.quitRequested());
}

}  // namespace
}  // namespace ef
