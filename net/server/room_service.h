#pragma once
// The room service without sockets: connections, lobbies, rooms, routing and
// authority. The transport feeds it connections, messages and disconnections;
// it answers through an Outbox.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

#include "net/protocol/codec.h"
#include "net/protocol/log.h"
#include "net/server/cluster.h"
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
    // Connections from one address at once; a newcomer over the cap takes the
    // place of the oldest one still in its handshake, or is refused.
    std::size_t maxConnectionsPerAddress = 32;
    // A connection that has not said hello by then is closed.
    std::chrono::steady_clock::duration helloTimeout = std::chrono::seconds(5);
    // After a client is closed for its rate, its address is refused this long.
    std::chrono::steady_clock::duration rateLimitBackoff = std::chrono::seconds(10);
    // A lost connection's room seat (number, properties, objects) waits this
    // long for a resume with its token; 0: seats go with their connection.
    std::chrono::steady_clock::duration seatKeep = std::chrono::seconds(20);
};

class RoomService {
public:
    using Clock = std::chrono::steady_clock;

    // `cluster`: the directory shared with other processes; null: this process alone.
    RoomService(ServiceConfig config, Outbox& outbox, const Logger& log, Cluster* cluster = nullptr);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // `address` is "host:port"; connections are counted and backed off by host.
    void connected(ClientId client, std::string address, Clock::time_point now);
    void received(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> data, Clock::time_point now);
    // `lost`: the connection timed out instead of being closed by either side,
    // so its seat in a room is kept for a resume.
    void disconnected(ClientId client, bool lost = false, Clock::time_point now = Clock::now());
    // Sends the room-list updates that are due and closes handshakes that took too long.
    void flush(Clock::time_point now);
    // Closes every connection with a reason (the server is stopping).
    void closeAll(ErrorCode code, const std::string& message);

    std::size_t clientCount() const { return connections_.size(); }
    std::size_t roomCount() const;
    std::uint64_t messagesIn() const { return messagesIn_; }
    std::uint64_t messagesOut() const { return messagesOut_; }

private:
    struct Connection;
    struct Partition;
    struct Seat;

    // Relayed fields are moved out of `message`.
    void handle(Connection& s, ClientMessage& message);
    void onHello(Connection& s, const msg::Hello& m);
    void onSetNickname(Connection& s, const msg::SetNickname& m);
    void onJoinLobby(Connection& s);
    void onCreateRoom(Connection& s, const msg::CreateRoom& m);
    void onJoinRoom(Connection& s, const msg::JoinRoom& m);
    void onJoinRandom(Connection& s);
    void onClaimSeat(Connection& s, const msg::ClaimSeat& m);
    // Refuses (and says so) a room that does not fit this partition; true when it fits.
    bool roomFits(Connection& s, const std::string& name);
    void createRoom(Connection& s, const std::string& name, const RoomOptions& options);
    void joinRoom(Connection& s, Room& room, std::int32_t op);
    void ask(Connection& s, ClusterQuestion question);
    void answered(ClusterAnswer& answer);
    void claimed(Connection& s, const DirectorySeat& seat);
    void syncCluster(Clock::time_point now);
    void takeOtherRooms(const std::vector<DirectoryRoom>& rooms);
    void onLeaveRoom(Connection& s);
    void onUpdateRoom(Connection& s, const msg::UpdateRoom& m);
    void onSetParticipantProperties(Connection& s, const msg::SetParticipantProperties& m);
    void onCall(Connection& s, msg::CallRequest& m);
    void onState(Connection& s, msg::StateRequest& m);
    void onCreate(Connection& s, const msg::CreateRequest& m);
    void onDestroy(Connection& s, const msg::DestroyRequest& m);

    void setNickname(Connection& s, const std::string& nickname);
    bool nicknameTaken(const Room& room, const std::string& key, ClientId except) const;
    void enterRoom(Connection& s, Room& room, bool created);
    void onResume(Connection& s, const msg::Resume& m);
    void leaveRoom(Connection& s);
    void keepSeat(Connection& s, Clock::time_point now);
    void releaseSeat(Partition& p, Room& room, std::int32_t number);
    void releaseExpiredSeats(Clock::time_point now);
    void issueToken(Connection& s);
    ParticipantInfo memberInfo(const Room& room, const Member& m) const;
    void closeConnection(Connection& s, ErrorCode code, const std::string& message);
    bool admit(Connection& s, Clock::time_point now);
    void closeSlowHandshakes(Clock::time_point now);
    void fail(Connection& s, std::int32_t op, ErrorCode code, const std::string& message);
    bool checkText(Connection& s, std::int32_t op, std::string_view what, std::string_view text);
    void roomChanged(Connection& s);

    Partition& partitionOf(const Connection& s);
    ParticipantInfo participantInfo(const Connection& s) const;
    std::span<const ClientId> recipients(const Room& room, ClientId except);
    std::span<const ClientId> recipient(const Member* member);
    void sendTo(std::span<const ClientId> to, std::uint8_t channel, const ServerMessage& message);
    void sendTo(ClientId to, const ServerMessage& message);
    void sendRoomList(std::span<const ClientId> to, const std::string& key, bool reset, const std::set<std::string>& names);
    std::string uniqueRoomName(const Partition& p);

    ServiceConfig config_;
    Outbox& outbox_;
    const Logger& log_;
    std::unordered_map<ClientId, std::unique_ptr<Connection>> connections_;
    std::map<std::string, std::unique_ptr<Partition>> partitions_;
    std::unordered_map<std::string, std::vector<ClientId>> byHost_;  // in order of connection
    std::unordered_map<std::string, Clock::time_point> backoffUntil_;
    std::deque<ClientId> handshaking_;  // in order of connection
    std::map<std::string, Seat> seats_;  // by token: seats of lost connections
    std::mt19937_64 random_;
    Bytes scratch_;
    std::vector<ClientId> recipients_;  // reused by every relayed message
    Cluster* cluster_;
    std::vector<ClusterAnswer> answers_;
    // Rooms of the other processes: partition -> name -> room.
    std::map<std::string, std::map<std::string, RoomInfo>> otherRooms_;
    std::uint64_t otherRoomsVersion_ = 0;
    Clock::time_point lastPublish_{};
    std::uint64_t messagesIn_ = 0;
    std::uint64_t messagesOut_ = 0;
};

}  // namespace ef::net
