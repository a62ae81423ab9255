/*
 * Maps a build index to a preference key and value, and stores a win when it is at least the value
 * already there.
 */
#include "game/core/progress.h"

#include "engine/prefs/pref_store.h"

namespace ef::game::progress {
namespace {
constexpr int kFirstEasy = 2, kLastEasy = 21, kFirstNormal = 22, kLastNormal = 41;
}

std::optional<SavedWin> savedWinFor(int buildIndex) {
    if (buildIndex >= kFirstEasy && buildIndex <= kLastEasy) return SavedWin{kEasyKey, buildIndex};
    // Build index 22 is stored as 102 and 41 as 121.
    if (buildIndex >= kFirstNormal && buildIndex <= kLastNormal) return SavedWin{kNormalKey, buildIndex + kNormalOffset};
    return std::nullopt;
}

bool recordWin(int buildIndex) {
    PrefStore& store = PrefStore::current();
    // Runs before the key check, so the store is saved even when the result is false.
    store.save();
    if (!store.hasKey(kEasyKey)) return false;
    if (const auto win = savedWinFor(buildIndex); win && win->value >= store.getInt(win->key)) {
        store.setInt(win->key, win->value);
        store.save();
    }
    // Also true when nothing was written.
    return true;
}

int skipItems() { return PrefStore::current().getInt(kSkipItemKey); }

bool ratingGateOn() { return PrefStore::current().getInt(kRateKey) == 1; }

}  // namespace ef::game::progress
