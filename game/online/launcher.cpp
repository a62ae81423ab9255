#include "game/online/launcher.h"

#include "engine/core/log.h"
#include "game/online/online_names.h"
#include "game/online/player_network.h"

namespace ef::game {

void launcher::describe(ClassBuilder<launcher>& c) {
    c.field("MaxPlayersPerRoom", &launcher::MaxPlayersPerRoom)
        .field("Loglevel", &launcher::Loglevel)
        .field("controlPanel", &launcher::controlPanel)
        .field("progressLabel", &launcher::progressLabel)
        .method("Connect", &launcher::Connect);
}

void launcher::onCreated() {
    if (net::Client* c = client()) {
        c->setLogLevel(static_cast<net::LogLevel>(Loglevel));
        c->setAutoJoinLobby(false);
        c->setAutomaticSceneSync(true);
    }
}

void launcher::onStart() { showPanels(false); }

void launcher::showPanels(bool progress) {
    if (Object* label = progressLabel.get()) label->setActive(progress);
    if (Object* panel = controlPanel.get()) panel->setActive(!progress);
}

// Connected for the lobby front end, the service connects again with this version.
void launcher::Connect() {
    showPanels(true);
    isConnecting = true;
    OnlineService* s = online();
    if (!s) return;
    if (s->connectedAs(_gameVersion)) s->client().joinRandomRoom();
    else s->connect(_gameVersion);
}

void launcher::onConnectedToMaster() {
    log::info("launcher: connected to the master server.");
    if (isConnecting && client()->gameVersion() == _gameVersion) client()->joinRandomRoom();
}

// A room whose member has this device's generated name is no reason to create
// a room: another name is drawn and the join tried again.
void launcher::onJoinRandomFailed(net::ErrorCode code, const std::string& message) {
    if (code == net::ErrorCode::NameTaken && PlayerNetwork::Instance && PlayerNetwork::Instance->drawAnotherName()) {
        client()->joinRandomRoom();
        return;
    }
    log::info("launcher: no random room (" + message + "); creating one.");
    net::RoomOptions options;
    options.maxPlayers = MaxPlayersPerRoom;
    client()->createRoom("", options);
}

void launcher::onJoinedRoom() {
    net::Client* c = client();
    log::info("launcher: now in room " + c->room()->name + ".");
    if (c->playerCount() != 1) return;
    log::info("We load the 'Room for 1' ");
    c->loadScene(std::string(online::kRoomScenePrefix) + "1");
}

// A connection closed to connect again with another game version is not a lost one.
void launcher::onDisconnected(net::ErrorCode, const std::string& message) {
    if (client()->state() != net::ClientState::Disconnected) return;
    showPanels(false);
    log::warning("launcher: disconnected: " + message);
}

}  // namespace ef::game
