#pragma once
// The state of the level being played, read for tests and input scripts:
// diamonds left, deaths, where each character stands, the door and the win.
#include <string>

#include "engine/core/math.h"

namespace ef {
class Runtime;
}

namespace ef::game {

struct CharacterState {
    bool present = false;  // the scene has the character
    Vec2 position;
    bool grounded = false;
    bool dead = false;     // dead and waiting for a revival
    bool inDoor = false;   // has entered the open door
};

struct LevelState {
    bool inLevel = false;  // a level controller runs in the active scene
    std::string scene;
    unsigned long long frame = 0;
    int diamondsLeft = 0;
    int deaths = 0;        // deaths the level controller has handled in this level
    CharacterState fire, ice;
    bool fireActive = false;  // the fire character has the input
    bool won = false;

    const CharacterState& active() const { return fireActive ? fire : ice; }
};

LevelState probeLevel(Runtime& runtime);

// One line: "scene easy-02 frame 812: diamonds 0, deaths 0, fire 12.50 -3.20 grounded, ice 3.10 -7.40 in door, won".
std::string formatLevelState(const LevelState& state);

}  // namespace ef::game
