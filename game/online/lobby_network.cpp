/*
 * Brings the device from no connection to the lobby panel in steps: onStart connects,
 * onConnectedToMaster sets up the client and joins the lobby, and onJoinedLobby shows the panel.
 */
#include "game/online/lobby_network.h"

#include "engine/core/log.h"
#include "game/online/lobby_canvas.h"
#include "game/online/main_canvas_manager.h"
#include "game/online/online_names.h"
#include "game/online/player_network.h"

namespace ef::game {

// Already connected for the lobby: nothing to do. Connected for the
// quick-match launcher, the service connects again with this version.
void LobbyNetwork::onStart() {
    OnlineService* s = online();
    if (!s || s->connectedAs(online::kLobbyVersion)) return;
    log::info("Connecting to server..");
    s->connect(online::kLobbyVersion);
}

void LobbyNetwork::onConnectedToMaster() {
    net::Client* c = client();
    // A connection made with the launcher's version also reports here and must not be pulled into
    // this lobby.
    if (c->gameVersion() != online::kLobbyVersion) return;
    log::info("Connected to master.");
    // The launcher switches scene synchronisation on, so it is set explicitly for this path.
    c->setAutomaticSceneSync(false);
    if (PlayerNetwork* coordinator = PlayerNetwork::Instance.get()) c->setNickname(coordinator->PlayerName);
    else log::warning("no PlayerNetwork in the scene: the nickname stays " + c->nickname());
    c->joinLobby();
}

void LobbyNetwork::onJoinedLobby() {
    log::info("Joined lobby.");
    // Inside a room, the lobby panel must not cover what is shown.
    if (client()->inRoom()) return;
    if (MainCanvasManager* manager = MainCanvasManager::Instance.get()) bringToFront(manager->lobbyCanvas());
}

}  // namespace ef::game
