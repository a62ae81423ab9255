/*
 * Copies the running level's state into a plain LevelState and formats such a copy as one line of
 * text. The level controller is the entry point: it leads to both characters, the deaths and the
 * win, while the key counter and the door are reached through their own class-wide references.
 * Probing reads these objects and changes none of them.
 */
#include "game/level/level_probe.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/level/input_manager.h"
#include "game/mechanisms/kc_blue_text.h"
#include "game/mechanisms/open_door.h"

namespace ef::game {
namespace {

template <class Character>
CharacterState characterState(const ObjectRef& object, bool inDoor) {
    // An unset or vanished object returns the defaults, so present is false and the dead and door
    // flags stay false too.
    CharacterState s;
    const Object* o = object.get();
    if (!o) return s;
    s.present = true;
    s.position = o->transform().position().xy();
    if (const Character* c = o->getComponent<Character>()) s.grounded = c->ground;
    // Die belongs to the character class, not to the instance, so it is read even when the object
    // lacks the component.
    s.dead = Character::Die;
    s.inDoor = inDoor;
    return s;
}

std::string describe(const char* name, const CharacterState& c) {
    if (!c.present) return std::string(name) + " none";
    char at[64];
    std::snprintf(at, sizeof at, "%s %.2f %.2f", name, c.position.x, c.position.y);
    std::string out = at;
    if (c.grounded) out += " grounded";
    if (c.dead) out += " dead";
    if (c.inDoor) out += " in door";
    return out;
}

}  // namespace

LevelState probeLevel(Runtime& runtime) {
    LevelState s;
    s.scene = runtime.scenes().activeSceneName();
    s.frame = runtime.time().frameCount();
    const InputManager* level = InputManager::manager.get();
    // Scene name and frame are already filled in here, so they hold outside a level as well.
    if (!level) return s;
    s.inLevel = true;
    if (const KCblueText* counter = KCblueText::Instance.get()) s.diamondsLeft = counter->key;
    s.deaths = level->deaths();
    const OpenDoor* door = OpenDoor::opdoor.get();
    // Without a door the && yields false, and the character counts as not having entered.
    s.fire = characterState<FireController>(level->Pfire, door && door->fireOpenDoor);
    s.ice = characterState<IceController>(level->Pwater, door && door->iceOpenDoor);
    s.fireActive = InputManager::fire;
    s.won = level->win;
    return s;
}

std::string formatLevelState(const LevelState& s) {
    std::string out = "scene " + s.scene + " frame " + std::to_string(s.frame) + ": ";
    if (!s.inLevel) return out + "no level";
    out += "diamonds " + std::to_string(s.diamondsLeft) + ", deaths " + std::to_string(s.deaths) + ", " +
           describe("fire", s.fire) + ", " + describe("ice", s.ice) + ", " + (s.fireActive ? "fire" : "ice") +
           " has the input";
    if (s.won) out += ", won";
    return out;
}

}  // namespace ef::game
