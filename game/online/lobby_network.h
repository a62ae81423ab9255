#pragma once
// Connects the lobby front end to the room service (game version "0.0.0"),
// names the device after the coordinator's generated name and joins the
// default lobby; every lobby join outside a room brings the lobby panel to
// the front.
#include "game/online/networked.h"

namespace ef::game {

class LobbyNetwork : public Networked<> {
public:
    static constexpr const char* kClassName = "LobbyNetwork";

    void onStart() override;
    void onConnectedToMaster() override;
    void onJoinedLobby() override;
};

}  // namespace ef::game
