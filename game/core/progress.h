#pragma once
// Saved progress as level play uses it: the preference keys, the win-recording
// rule and the counters the level controller shows. Reads and writes the
// process's progress store (PrefStore::current()).
#include <optional>
#include <string_view>

namespace ef::game::progress {

inline constexpr const char* kEasyKey = "saveEasyModeScence";      // highest won easy build index (1: none)
inline constexpr const char* kNormalKey = "saveNormalModeScence";  // highest won normal build index + 80
inline constexpr const char* kOpenNormalKey = "OpenNormalMode";
inline constexpr const char* kRateKey = "rateOpenMap";             // rating gate: 1 on
inline constexpr const char* kSkipItemKey = "itemSkip";

inline constexpr int kNormalOffset = 80;

struct SavedWin {
    std::string_view key;
    int value;
};

// What a win at build index b stores: easy levels (2 to 21) their index, normal
// levels (22 to 41) their index + 80, anything else nothing.
std::optional<SavedWin> savedWinFor(int buildIndex);

// Saves the store, then records a win at `buildIndex` without ever lowering the
// stored value. False, with nothing recorded, when the store was never set up
// (the easy key is absent).
bool recordWin(int buildIndex);

int skipItems();
bool ratingGateOn();

}  // namespace ef::game::progress
