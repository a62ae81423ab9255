#pragma once
// Writes to the progress store (PrefStore::current()) the way the front end
// makes them: every write is followed at once by a save.
#include <string_view>

namespace ef {
class Random;
}

namespace ef::game::progress {

// Writes `value` under `key` and saves.
void writeSaved(std::string_view key, int value);
// Writes `value` (and saves) when `key` is absent; true when it was present.
bool createIfAbsent(std::string_view key, int value);
// The rating gate as first drawn: 1 when a uniform integer from 0 to 99 is below 50.
int drawRatingGate(Random& random);

}  // namespace ef::game::progress
