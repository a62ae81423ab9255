/*
 * Fills a level button with the player's results each time it is enabled. The mark and the text
 * come from different sources: the mark accepts a recorded win or the saved series progress, the
 * text only a record.
 */
#include "game/frontend/level_tile.h"

#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_text.h"
#include "game/core/level_records.h"
#include "game/core/progress.h"

namespace ef::game {
namespace {

// A build index without a scene entry gives a default record instead of an error.
records::LevelRecord recordOfLevel(const SceneManager& scenes, int buildIndex) {
    const SceneEntry* entry = scenes.findEntry(buildIndex);
    return entry ? records::recordOf(entry->name) : records::LevelRecord{};
}

}  // namespace

void LevelTile::describe(ClassBuilder<LevelTile>& c) {
    c.field("level", &LevelTile::level).field("wonMark", &LevelTile::wonMark).field("record", &LevelTile::record);
}

bool LevelTile::won() const {
    if (recordOfLevel(runtime().scenes(), level).won()) return true;
    // Covers wins that have no record: the saved value must have reached the one this level stands
    // for, so later progress counts too.
    const auto saved = progress::savedWinFor(level);
    return saved && PrefStore::current().getInt(saved->key) >= saved->value;
}

void LevelTile::onEnabled() {
    if (Object* mark = wonMark.get()) mark->setActive(won());
    const records::LevelRecord r = recordOfLevel(runtime().scenes(), level);
    // A level won only by saved progress therefore shows its mark with an empty text.
    if (UiText* text = record.get())
        text->setText(r.won() ? StringTable::current().format("menu.levelBest", {{"time", records::formatTime(r.bestMs)},
                                                                                 {"deaths", std::to_string(r.fewestDeaths)}})
                              : std::string());
}

}  // namespace ef::game
