#pragma once
// The player's own records of each level: best time and fewest deaths of a
// won attempt, kept in the progress store (PrefStore::current()) under keys of
// their own, by scene name, as whole milliseconds and counts:
//
//     "best.<scene>.timeMs"   "best.<scene>.deaths"
//
// Every level keeps them, also those whose wins the saved progress leaves out.
#include <string>
#include <string_view>

namespace ef::game::records {

struct LevelRecord {
    int bestMs = -1;        // -1: never won
    int fewestDeaths = -1;
    bool won() const { return bestMs >= 0; }
};

struct Attempt {
    LevelRecord record;     // after this attempt
    bool newBestTime = false;
    bool saved = true;      // false: the store could not be written
};

std::string bestTimeKey(std::string_view scene);
std::string fewestDeathsKey(std::string_view scene);

LevelRecord recordOf(std::string_view scene);
// Keeps what this won attempt (`ms` long) improves and saves the store.
Attempt recordWin(std::string_view scene, int ms, int deaths);

// Seconds as whole milliseconds, within what the store holds.
int toMilliseconds(double seconds);
// "m:ss.t" (minutes, seconds, tenths; the tenths cut, not rounded).
std::string formatTime(int ms);

}  // namespace ef::game::records
