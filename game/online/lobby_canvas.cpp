#include "game/online/lobby_canvas.h"

#include "engine/core/log.h"
#include "game/online/room_layout_group.h"

namespace ef::game {

void LobbyCanvas::describe(ClassBuilder<LobbyCanvas>& c) {
    c.field("_roomLayoutGroup", &LobbyCanvas::_roomLayoutGroup).method("OnClickJoinRoom", &LobbyCanvas::OnClickJoinRoom);
}

// A join the service refuses later (full, closed, gone) leaves the device in the lobby.
void LobbyCanvas::OnClickJoinRoom(const std::string& roomName) {
    net::Client* c = client();
    if (!c || !c->joinRoom(roomName)) log::info("Join room failed.");
}

}  // namespace ef::game
