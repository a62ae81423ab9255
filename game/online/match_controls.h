#pragma once
// The on-screen controls of an online match scene (left, right, jump), for the
// networked characters, which are created from templates and cannot point at
// the scene's buttons themselves. The owned character reads them besides the
// keyboard; with no controls in the scene nothing is held.
#include "engine/core/component.h"
#include "game/core/touch_button.h"

namespace ef::game {

class MatchControls : public Component {
public:
    static constexpr const char* kClassName = "MatchControls";
    static void describe(ClassBuilder<MatchControls>& c);

    static inline Ref<MatchControls> Instance;

    Ref<touchButton> btnA, btnD, btnW;  // scene: left, right, jump

    void onCreated() override { Instance = this; }

    // Of the current scene's controls; false when it has none.
    static bool left();
    static bool right();
    static bool jump();
};

}  // namespace ef::game
