#pragma once
// The coordinator of online play. Created in the lobby scene and kept across
// every later scene load, it is the sender and receiver of the match-start
// handshake through its own view (a scene view: owned by the room's master):
// every device reports to the master once the match scene "room2" has loaded,
// and when every participant has reported the master makes every device
// create its own character at its start point. It also publishes this
// device's ping as the participant property "Ping" and carries health changes
// from the master to the owner of a character.
//
// The handshake runs only in rooms of the lobby front end's game version. Calls
// that only the master may send are refused from anyone else, and a report
// counts the participant the server stamped as its sender.
#include <string>

#include "game/online/networked.h"

namespace ef {
struct SceneEntry;
}

namespace ef::game {

class PlayerMovement;

class PlayerNetwork : public Networked<> {
public:
    static constexpr const char* kClassName = "PlayerNetwork";
    static void describe(ClassBuilder<PlayerNetwork>& c);

    static inline Ref<PlayerNetwork> Instance;

    std::string PlayerName;  // "Player#" and a number from 1000 to 9998
    int PlayersInGame = 0;   // on the master: reports of the loaded match scene in this room
    net::Properties m_playerCustomProperties;
    Ref<PlayerMovement> CurrentPlayer;  // this device's own character

    // Sends the new health to the participant (called on the master).
    void NewHealth(net::ParticipantRef participant, int health);

    void RPC_LoadedGameScene(net::ParticipantRef participant);
    void RPC_LoadGameOthers();
    void RPC_CreatePlayer();
    void RPC_NewHealth(int health);

    // When the nickname is the generated name and a room already has it: draws
    // another and makes it the nickname. False when the nickname is the player's own.
    bool drawAnotherName();

    bool receiveCall(const net::RemoteCall& call) override;
    void onCreated() override;
    void onDestroyed() override;
    void onConnectedToMaster() override;
    void onJoinedRoom() override;
    void onJoinRoomFailed(net::ErrorCode code, const std::string& message) override;

private:
    std::string generatedName();
    void OnSceneFinishedLoading(const SceneEntry& scene);
    void MasterLoadedGame();
    void NonMasterLoadedGame();
    Sequence publishPing();
    bool fromMaster(const net::RemoteCall& call) const;

    Ref<NetView> view_;
    SequenceHandle pingSequence_;
    int sceneListener_ = 0;
};

}  // namespace ef::game
