#pragma once
// The lobby panel: the room list, and joining a room from one of its rows.
#include <string>

#include "game/online/networked.h"

namespace ef::game {

class RoomLayoutGroup;

class LobbyCanvas : public Networked<> {
public:
    static constexpr const char* kClassName = "LobbyCanvas";
    static void describe(ClassBuilder<LobbyCanvas>& c);

    Ref<RoomLayoutGroup> _roomLayoutGroup;  // scene
    RoomLayoutGroup* roomLayoutGroup() const { return _roomLayoutGroup.get(); }

    // Called by a room row when it is clicked.
    void OnClickJoinRoom(const std::string& roomName);
};

}  // namespace ef::game
