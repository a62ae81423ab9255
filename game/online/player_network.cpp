/*
 * Coordinates the start of a match and carries health changes through remote calls on one view.
 * When the match scene has loaded, each device reports to the master; RPC_LoadedGameScene counts
 * the reports and, once they match the room's player count, sends the call that makes the devices
 * create their characters. receiveCall checks the sender and arguments before it runs an RPC_
 * method. Beside this, a sequence publishes the ping while connected, and a clash of the generated
 * name is answered with a new draw.
 */
#include "game/online/player_network.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/online/current_room_canvas.h"
#include "game/online/net_objects.h"
#include "game/online/net_values.h"
#include "game/online/online_names.h"
#include "game/online/player_management.h"
#include "game/online/player_movement.h"
#include "game/online/template_paths.h"

namespace ef::game {
namespace {

constexpr int kSendRate = 60;
constexpr int kSerializationRate = 30;
constexpr float kPingSeconds = 5;
constexpr int kFirstNameNumber = 1000;
constexpr int kNameNumberEnd = 9999;  // excluded

std::string who(std::int32_t participant) { return "participant " + std::to_string(participant); }

}  // namespace

void PlayerNetwork::describe(ClassBuilder<PlayerNetwork>& c) {
    c.field("PlayerName", &PlayerNetwork::PlayerName);
}

void PlayerNetwork::onCreated() {
    Instance = this;
    view_ = networkView();
    PlayerName = generatedName();
    if (net::Client* c = client()) {
        c->setSendRate(kSendRate);
        c->setSerializationRate(kSerializationRate);
    }
    // The listener captures this, so onDestroyed has to remove it with the id kept here.
    sceneListener_ = runtime().scenes().addSceneLoadedListener([this](const SceneEntry& s) { OnSceneFinishedLoading(s); });
}

std::string PlayerNetwork::generatedName() {
    return "Player#" + std::to_string(runtime().random().range(kFirstNameNumber, kNameNumberEnd));
}

bool PlayerNetwork::drawAnotherName() {
    net::Client* c = client();
    // A nickname that differs from the generated name was set elsewhere and is left untouched.
    if (!c || c->nickname() != PlayerName) return false;
    std::string taken = PlayerName;
    while (PlayerName == taken) PlayerName = generatedName();
    log::info(taken + " is taken in the room; now " + PlayerName);
    return c->setNickname(PlayerName);
}

// A refused join has no handler of its own; a clash of the generated name is
// mended so that the next try gets in.
void PlayerNetwork::onJoinRoomFailed(net::ErrorCode code, const std::string&) {
    if (code == net::ErrorCode::NameTaken) drawAnotherName();
}

void PlayerNetwork::onDestroyed() { runtime().scenes().removeSceneLoadedListener(sceneListener_); }

void PlayerNetwork::onConnectedToMaster() {
    // Ends the sequence of an earlier connection first, so that repeated connects do not leave
    // several publishing side by side.
    stopSequence(pingSequence_);
    pingSequence_ = startSequence(publishPing());
}

Sequence PlayerNetwork::publishPing() {
    while (true) {
        net::Client* c = client();
        if (!c || !c->isConnected()) co_return;
        // Stored as a 32-bit integer because PlayerListing shows a dash for any other type.
        m_playerCustomProperties[online::kPingKey] = static_cast<std::int32_t>(c->pingMs());
        c->setLocalProperties(m_playerCustomProperties);
        co_await waitSeconds(kPingSeconds);
    }
}

// Reports are counted per room, so the count of an earlier room must not carry over.
void PlayerNetwork::onJoinedRoom() { PlayersInGame = 0; }

void PlayerNetwork::OnSceneFinishedLoading(const SceneEntry& scene) {
    const OnlineService* s = online();
    // Other scenes, and the match scene loaded outside a room of the lobby version, start no
    // handshake.
    if (scene.name != online::kMatchScene || !s || !s->inRoomOf(online::kLobbyVersion)) return;
    if (s->client().isMaster()) MasterLoadedGame();
    else NonMasterLoadedGame();
}

void PlayerNetwork::MasterLoadedGame() {
    NonMasterLoadedGame();  // the report to the master runs here at once
    // The other devices answer this by loading the match scene, and that load makes each of them
    // send its own report.
    if (NetView* view = view_.get()) view->rpc(online::kLoadGameOthers, net::RpcTarget::Others);
}

void PlayerNetwork::NonMasterLoadedGame() {
    const net::Participant* local = client()->localParticipant();
    NetView* view = view_.get();
    if (!view || !local) return;
    // Sent to the master alone. The number must be the sender's own, since receiveCall refuses a
    // report that names someone else.
    view->rpc(online::kLoadedGameScene, net::RpcTarget::Master, {net::ParticipantRef{local->number}});
}

bool PlayerNetwork::fromMaster(const net::RemoteCall& call) const {
    const net::Participant* master = client()->master();
    if (master && call.sender == master->number) return true;
    log::warning(call.method + " from " + who(call.sender) + ", who is not the room's master: ignored", "net");
    return false;
}

bool PlayerNetwork::receiveCall(const net::RemoteCall& call) {
    if (call.method == online::kLoadedGameScene) {
        // A missing or mistyped argument becomes a default reference, which then goes through the
        // same comparison with the sender.
        const net::ParticipantRef named = call.args.empty() ? net::ParticipantRef{}
                                                            : net::valueOr(call.args[0], net::ParticipantRef{});
        if (named.number != call.sender)
            log::warning(call.method + " from " + who(call.sender) + " names " + who(named.number) + ": refused", "net");
        else RPC_LoadedGameScene(named);
    } else if (call.method == online::kLoadGameOthers) {
        if (fromMaster(call)) RPC_LoadGameOthers();
    } else if (call.method == online::kCreatePlayer) {
        if (fromMaster(call)) RPC_CreatePlayer();
    } else if (call.method == online::kNewHealth) {
        // True means the method was recognised, even though the call is dropped; fromMaster has
        // already logged why.
        if (!fromMaster(call)) return true;
        if (call.args.empty() || !std::holds_alternative<std::int32_t>(call.args[0]))
            log::warning(call.method + " without a health value: ignored", "net");
        else RPC_NewHealth(std::get<std::int32_t>(call.args[0]));
    } else {
        return false;
    }
    return true;
}

void PlayerNetwork::RPC_LoadGameOthers() { client()->loadScene(std::string(online::kMatchScene)); }

void PlayerNetwork::RPC_LoadedGameScene(net::ParticipantRef participant) {
    // The health record is added before the count is checked, so each counted participant has one
    // by the time characters are requested, provided the registry exists.
    if (PlayerManagement* registry = PlayerManagement::Instance.get()) registry->AddPlayerStats(participant);
    ++PlayersInGame;
    // With three participants the first two reports stop here and the third goes on. The
    // comparison uses the player count at the moment a report arrives.
    if (PlayersInGame != client()->playerCount()) return;
    log::info("All players are in the game scene.");
    if (NetView* view = view_.get()) view->rpc(online::kCreatePlayer, net::RpcTarget::All);
}

// Red chosen: the master is the red character at start point 0, everyone else
// the blue one at start point 1; blue chosen, the other way round.
void PlayerNetwork::RPC_CreatePlayer() {
    net::Client* c = client();
    NetView* view = view_.get();
    const bool red = CurrentRoomCanvas::masterChoseRed(*c);
    // The view belongs to the room's master, so owning it means this device is the master.
    const bool isMaster = view && view->isMine();
    // True when both are true or both are false. Red chosen gives the master the boy and the
    // others the girl; blue chosen gives the master the girl and the others the boy.
    const bool boy = red == isMaster;
    const std::string name = boy ? "PlayerRBoy" : "PlayerBGirl";
    const std::size_t start = boy ? 0 : 1;
    PlayerManagement* registry = PlayerManagement::Instance.get();
    // A missing registry, a list that is too short and an empty entry all lead to the warning
    // below, and no character is created.
    Object* point = registry && registry->playerStart.size() > start ? registry->playerStart[start].get() : nullptr;
    if (!point) {
        log::warning("no start point " + std::to_string(start) + " in the match registry: no character", "net");
        return;
    }
    const net::ViewId id = c->instantiate(std::string(kTemplateFolder) + "/" + name,
                                          toNet(point->transform().position()), net::Quat{}, 0);
    // A failed instantiate gives an id that tests false, which leaves CurrentPlayer empty;
    // RPC_NewHealth then ignores health calls.
    NetView* created = id ? online()->objects().find(id) : nullptr;
    CurrentPlayer = created ? created->object().getComponent<PlayerMovement>() : nullptr;
}

void PlayerNetwork::NewHealth(net::ParticipantRef participant, int health) {
    // Goes to the one participant concerned, whose device holds the character in CurrentPlayer.
    if (NetView* view = view_.get()) view->rpcTo(participant.number, online::kNewHealth, {health});
}

void PlayerNetwork::RPC_NewHealth(int health) {
    PlayerMovement* player = CurrentPlayer.get();
    if (!player) return;
    if (health <= 0) {
        // Destroyed through the client by view id rather than through the runtime, because the
        // character is a networked object with copies on other devices. Health keeps its last
        // positive value, as the method returns before the assignment.
        if (const NetView* view = player->networkView()) client()->destroy(view->id());
        return;
    }
    player->Health = static_cast<float>(health);
}

}  // namespace ef::game
