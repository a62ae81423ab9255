/*
 * Keeps two separate integers per scene, with -1 read back for a missing one. A win is compared
 * with both, only improvements are written, and the store is saved either way.
 */
#include "game/core/level_records.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/prefs/pref_store.h"

namespace ef::game::records {

std::string bestTimeKey(std::string_view scene) { return "best." + std::string(scene) + ".timeMs"; }
std::string fewestDeathsKey(std::string_view scene) { return "best." + std::string(scene) + ".deaths"; }

LevelRecord recordOf(std::string_view scene) {
    const PrefStore& store = PrefStore::current();
    return {store.getInt(bestTimeKey(scene), -1), store.getInt(fewestDeathsKey(scene), -1)};
}

Attempt recordWin(std::string_view scene, int ms, int deaths) {
    Attempt attempt{recordOf(scene)};
    LevelRecord& r = attempt.record;
    // Equalling the best time does not count as a new best.
    attempt.newBestTime = !r.won() || ms < r.bestMs;
    PrefStore& store = PrefStore::current();
    if (attempt.newBestTime) {
        r.bestMs = ms;
        store.setInt(bestTimeKey(scene), ms);
    }
    // Judged apart from the time, so a slower win can still lower the deaths.
    if (r.fewestDeaths < 0 || deaths < r.fewestDeaths) {
        r.fewestDeaths = deaths;
        store.setInt(fewestDeathsKey(scene), deaths);
    }
    attempt.saved = store.save();
    return attempt;
}

int toMilliseconds(double seconds) {
    const double ms = std::round(seconds * 1000);
    // Written as a negation so that NaN also ends up as 0.
    if (!(ms > 0)) return 0;
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

std::string formatTime(int ms) {
    // 65432 ms is 654 tenths: 1 minute, 65 % 60 = 5 seconds, tenth 4, so "1:05.4".
    const int tenths = ms / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

}  // namespace ef::game::records
