#include <gtest/gtest.h>


#include "engine/sdl/control_shortcuts.h"
#include "engine/ui/ui_rect.h"
#include "tests/game/scenarios/content_level.h"

namespace ef::game::test {
namespace {

// Input on a shipped level, fed between frames as the desktop's event pump
// feeds it: keyboard shortcuts through ControlShortcuts, fingers as pointers.
class LevelInputTest : public ContentLevelTest {
protected:
    LevelInputTest() { shortcuts.connect(*ui); }

    // One frame, with the shortcuts' frame start as the event pump makes it.
    void frame() {
        shortcuts.frameStarted();
        frames(1);
    }
    Vec2 centreOf(const char* control) {
        Object* o = ui->findControl(control);
        return o ? frameOf(*o).screenRect().center() : Vec2{};
    }

    ControlShortcuts shortcuts;
};

// The swap button acts from the second frame of a press: a keyboard tap holds
// it that long, a finger keeps the button's own rules.
TEST_F(LevelInputTest, QuickTabTapSwapsAndAFingerTapWithinAFrameDoesNot) {
    struct Case {
        const char* name;
        bool keyboard;  // else a finger on the button
        bool swaps;
    };
    const Case cases[] = {{"Tab down and up within a frame", true, true},
                          {"a finger down and up within a frame", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputManager::fire = false;
        start("easy-01");
        frames(10);
        if (c.keyboard) {
            shortcuts.keyChanged(Key::Tab, true);
            shortcuts.keyChanged(Key::Tab, false);
        } else {
            const Vec2 at = centreOf("btnSwap");
            runtime.input().pointer(1, PointerPhase::Down, at);
            runtime.input().pointer(1, PointerPhase::Up, at);
        }
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(InputManager::fire, c.swaps);
    }
}

}  // namespace
}  // namespace ef::game::test
