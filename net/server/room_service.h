#pragma once
// The room service without sockets: sessions, lobbies, rooms, routing and
// authority. The transport feeds it connections, messages and disconnections;
// it answers through an Outbox.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

#include "net/protocol/codec.h"
#include "net/protocol/log.h"
#include "net/server/outbox.h"
#include "net/server/rate_limiter.h"
#include "net/server/room.h"

namespace ef::net {

struct RateLimits {
    double messagesPerSecond = 240;
    double messageBurst = 480;
    double bytesPerSecond = 96 * 1024;
    double byteBurst = 192 * 1024;
};

struct ServiceConfig {
    std::string appId = kDefaultAppId;  // empty: any application id
    std::size_t maxRoomsPerPartition = 10000;
    RateLimits rates;
    std::chrono::steady_clock::duration roomListInterval = std::chrono::milliseconds(200);
};

class RoomService {
public:
    using Clock = std::chrono::steady_clock;

    RoomService(ServiceConfig config, Outbox& outbox, const Logger& log);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    void connected(ClientId client, std::string address);
    void received(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> data, Clock::time_point now);
    void disconnected(ClientId client);
    // Sends the room-list updates that are due.
    void flush(Clock::time_point now);
    // Closes every connection with a reason (the server is stopping).
    void closeAll(ErrorCode code, const std::string& message);

    std::size_t clientCount() const { return sessions_.size(); }
    std::size_t roomCount() const;
    std::uint64_t messagesIn() const { return messagesIn_; }
    std::uint64_t messagesOut() const { return messagesOut_; }

private:
    struct Session;
    struct Partition;

    void handle(Session& s, const ClientMessage& message);
    void onHello(Session& s, const msg::Hello& m);
    void onSetNickname(Session& s, const msg::SetNickname& m);
    void onJoinLobby(Session& s);
    void onCreateRoom(Session& s, const msg::CreateRoom& m);
    void onJoinRoom(Session& s, const msg::JoinRoom& m);
    void onJoinRandom(Session& s);
    void onLeaveRoom(Session& s);
    void onUpdateRoom(Session& s, const msg::UpdateRoom& m);
    void onSetParticipantProperties(Session& s, const msg::SetParticipantProperties& m);
    void onCall(Session& s, const msg::CallRequest& m);
    void onState(Session& s, const msg::StateRequest& m);
    void onCreate(Session& s, const msg::CreateRequest& m);
    void onDestroy(Session& s, const msg::DestroyRequest& m);

    void enterRoom(Session& s, Room& room, bool created);
    void leaveRoom(Session& s);
    void closeSession(Session& s, ErrorCode code, const std::string& message);
    void fail(Session& s, std::int32_t op, ErrorCode code, const std::string& message);
    bool checkText(Session& s, std::int32_t op, std::string_view what, std::string_view text);
    void roomChanged(Session& s);

    Partition& partitionOf(const Session& s);
    ParticipantInfo participantInfo(const Session& s) const;
    std::vector<ClientId> recipients(const Room& room, ClientId except) const;
    void sendTo(std::span<const ClientId> to, std::uint8_t channel, const ServerMessage& message);
    void sendTo(ClientId to, const ServerMessage& message);
    void sendRoomList(std::span<const ClientId> to, Partition& p, bool reset, const std::set<std::string>& names);
    std::string uniqueRoomName(const Partition& p);

    ServiceConfig config_;
    Outbox& outbox_;
    const Logger& log_;
    std::unordered_map<ClientId, std::unique_ptr<Session>> sessions_;
    std::map<std::string, std::unique_ptr<Partition>> partitions_;
    std::mt19937_64 random_;
    Bytes scratch_;
    std::uint64_t messagesIn_ = 0;
    std::uint64_t messagesOut_ = 0;
};

}  // namespace ef::net
