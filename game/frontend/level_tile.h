#pragma once
// A level button of the menu's grid that shows what the player did there: a
// mark once the level is won (by its own records, or by the saved progress of
// its series) and the level's best time and fewest deaths.
#include "engine/core/component.h"

namespace ef {
class UiText;
}

namespace ef::game {

class LevelTile : public Component {
public:
    static constexpr const char* kClassName = "LevelTile";
    static void describe(ClassBuilder<LevelTile>& c);

    // Scene data.
    int level = 0;      // build index of the level
    ObjectRef wonMark;  // shown once the level is won
    Ref<UiText> record; // best time and fewest deaths; empty before a recorded win

    bool won() const;
    void onEnabled() override;
};

}  // namespace ef::game
