#pragma once
// Notifications of the client, delivered on the main thread inside
// Client::service(). Override what you need.
#include <string>
#include <vector>

#include "net/client/client_types.h"
#include "net/protocol/error_code.h"

namespace ef::net {

class ClientListener {
public:
    virtual ~ClientListener() = default;

    // Ready for lobby and matchmaking calls: after connecting, and again after
    // each room left.
    virtual void onConnectedToMaster() {}
    virtual void onJoinedLobby() {}
    // The whole current list of visible rooms, after every change.
    virtual void onRoomListUpdate(const std::vector<RoomInfo>& rooms) {}
    virtual void onCreatedRoom() {}
    virtual void onJoinedRoom() {}
    virtual void onCreateRoomFailed(ErrorCode code, const std::string& message) {}
    virtual void onJoinRoomFailed(ErrorCode code, const std::string& message) {}
    virtual void onJoinRandomFailed(ErrorCode code, const std::string& message) {}
    virtual void onParticipantEntered(const Participant& participant) {}
    // The participant is still readable here; it is gone after the call.
    virtual void onParticipantLeft(const Participant& participant) {}
    virtual void onMasterChanged(const Participant& newMaster) {}
    virtual void onRoomPropertiesChanged(const Properties& changed) {}
    virtual void onParticipantPropertiesChanged(const Participant& participant, const Properties& changed) {}
    virtual void onLeftRoom() {}
    // This device lost its connection in a room and tries to resume its seat;
    // onReconnected follows, or onLeftRoom and onDisconnected when it gives up.
    virtual void onReconnecting() {}
    virtual void onReconnected() {}
    // Another participant's connection was lost (its seat waits), or it is back.
    virtual void onParticipantAway(const Participant& participant) {}
    virtual void onParticipantBack(const Participant& participant) {}
    virtual void onDisconnected(ErrorCode cause, const std::string& message) {}
};

}  // namespace ef::net
