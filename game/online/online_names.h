#pragma once
// Names the online components share: game versions of the two front ends,
// scenes, remote calls and properties.
#include "net/protocol/room_properties.h"

namespace ef::game::online {

// The lobby front end and the quick-match launcher play in rooms of their own
// game version; rooms of different versions never meet.
inline constexpr const char* kLobbyVersion = "0.0.0";
inline constexpr const char* kQuickMatchVersion = "1";

inline constexpr const char* kMatchScene = "room2";
inline constexpr const char* kRoomScenePrefix = "room";  // "room1" alone, "room2" with two
inline constexpr int kEntrySceneIndex = 0;               // leaving a match

inline constexpr const char* kPingKey = "Ping";
// Room property: the colour the master chose (true = red), set before the match scene loads.
inline constexpr const char* kRedKey = net::kRedProperty;

inline constexpr const char* kLoadedGameScene = "RPC_LoadedGameScene";
inline constexpr const char* kLoadGameOthers = "RPC_LoadGameOthers";
inline constexpr const char* kCreatePlayer = "RPC_CreatePlayer";
inline constexpr const char* kNewHealth = "RPC_NewHealth";
inline constexpr const char* kDojump = "dojump";
inline constexpr const char* kDoJump = "DoJump";

}  // namespace ef::game::online
