#pragma once
// Build indices and names of the scenes the game moves between (the level
// controller, the front end and the publisher framework), and the level-to-index
// arithmetic of the two level series. content/scenes.json must agree.
namespace ef::game::scenes {

inline constexpr const char* kEntryScene = "GameEntry";         // build index 0
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kSplashScene = "SplashLandScape";

inline constexpr int kEntryIndex = 0;
inline constexpr int kMenuIndex = 1;

// Menu entries: easy levels 2 to 20 and normal levels 2 to 30 (level 1 of each
// series has a button of its own).
inline constexpr int kEasyEntries = 19;
inline constexpr int kNormalEntries = 29;

inline constexpr int kEasyFirstIndex = 2;     // easy level 1
inline constexpr int kNormalFirstIndex = 22;  // normal level 1
inline constexpr int kLastLevelIndex = 51;    // normal level 30, the game's last

// The stored progress values that mean "nothing won yet".
inline constexpr int kEasyNoneWon = 1;
inline constexpr int kNormalNoneWon = 100;
// The easy value at which the normal series opens (easy level 20 won).
inline constexpr int kEasySeriesWon = 21;

// The rating gate (while "rateOpenMap" is 1): Next from easy level 10 goes to
// the menu, and the menu button of easy level 11 opens the rating pop-up.
inline constexpr int kRatingGateLastLevelIndex = 11;  // easy level 10
inline constexpr int kRatingGateButtonIndex = 12;     // easy level 11

constexpr int easyBuildIndex(int level) { return level + 1; }
constexpr int normalBuildIndex(int level) { return level + 21; }

// Menu entry i stands for level i + 2 of its series; `stored` is the series'
// progress key ("saveEasyModeScence" / "saveNormalModeScence").
constexpr bool easyEntryOpen(int entry, int stored) { return entry < stored - 1; }
constexpr bool normalEntryOpen(int entry, int stored) { return entry + 100 < stored - 1; }

}  // namespace ef::game::scenes
