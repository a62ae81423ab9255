/*
 * Small helpers that write integers to the current progress store and save at once.
 */
#include "game/frontend/progress_keys.h"

#include "engine/core/random.h"
#include "engine/prefs/pref_store.h"

namespace ef::game::progress {

void writeSaved(std::string_view key, int value) {
    PrefStore& store = PrefStore::current();
    store.setInt(key, value);
    store.save();
}

// A value already present is kept even if it differs from the one given, so calling this at every
// start does not reset progress.
bool createIfAbsent(std::string_view key, int value) {
    if (PrefStore::current().hasKey(key)) return true;
    writeSaved(key, value);
    return false;
}

int drawRatingGate(Random& random) { return random.range(0, 100) < 50 ? 1 : 0; }

}  // namespace ef::game::progress
