/*
 * Answers a script's conditions and probes from a fresh reading of the running level.
 */
#include "app/emberfrost/level_script_conditions.h"

#include "game/level/level_condition.h"
#include "game/level/level_probe.h"

namespace ef::app {

std::function<bool()> LevelScriptConditions::compile(const std::string& condition) {
    // The text is compiled once, but the level is probed on each call. Outside a level the answer
    // is false, whatever the condition says.
    return [this, test = game::compileLevelCondition(condition)] {
        const game::LevelState s = game::probeLevel(runtime_);
        return s.inLevel && test(s);
    };
}

std::string LevelScriptConditions::state() { return game::formatLevelState(game::probeLevel(runtime_)); }

}  // namespace ef::app
