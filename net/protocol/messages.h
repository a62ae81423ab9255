#pragma once
// Every message of the room protocol. Each struct lists its fields once, with
// their value ranges, in `visit`; the codec writes and reads through it, so the
// wire order is the order of the calls. On the wire a message is a MessagePack
// array: its operation number `kOp`, then its fields (nested structs as
// arrays). Operation numbers are permanent: a new message takes a new number,
// a retired one is never reused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "net/protocol/error_code.h"
#include "net/protocol/limits.h"
#include "net/protocol/seal.h"
#include "net/protocol/value.h"

namespace ef::net {

// An inclusive range for an integer field.
struct IntRange {
    std::int64_t min, max;
};
inline constexpr IntRange kViewIds{1, kMaxViewId};
inline constexpr IntRange kParticipantNumbers{1, kMaxParticipantNumber};
inline constexpr IntRange kOptionalParticipant{0, kMaxParticipantNumber};  // 0: none
inline constexpr IntRange kPlayerLimits{0, kMaxPlayersPerRoom};
inline constexpr IntRange kGroups{0, 255};
inline constexpr IntRange kAnyUint32{0, 0xFFFFFFFFll};

enum class RpcTarget : std::uint8_t { All, Others, Master, Participant };
inline constexpr std::int64_t kMaxRpcTarget = static_cast<std::int64_t>(RpcTarget::Participant);

// Field kinds used in visit(): v.integer(x, range), v.flag(b), v.text(s, maxBytes),
// v.value(x), v.values(list, max), v.properties(p, max), v.optionalFlag(b),
// v.optionalText(s, max), v.real(f), v.vec3(x), v.quat(q), v.object(struct),
// v.objects(list, max), v.texts(list, max, maxBytes), v.code(errorCode),
// v.key(publicKey).

struct RoomOptions {
    bool visible = true;
    bool open = true;
    std::int32_t maxPlayers = 0;  // 0: the server's limit
    Properties properties;
    template <class V> void visit(V& v) {
        v.flag(visible);
        v.flag(open);
        v.integer(maxPlayers, kPlayerLimits);
        v.properties(properties, kMaxPropertiesPerUpdate);
    }
};

struct ObjectSpawn {
    std::int32_t view = 0;
    std::string path;
    Vec3 position;
    Quat rotation;
    std::int32_t group = 0;  // carried to every receiver; the server does not filter by it
    template <class V> void visit(V& v) {
        v.integer(view, kViewIds);
        v.text(path, kMaxTemplatePathBytes);
        v.vec3(position);
        v.quat(rotation);
        v.integer(group, kGroups);
    }
};

struct ParticipantInfo {
    std::int32_t number = 0;
    std::string nickname;
    Properties properties;
    template <class V> void visit(V& v) {
        v.integer(number, kParticipantNumbers);
        v.text(nickname, kMaxNameBytes);
        v.properties(properties, kMaxPropertiesStored);
    }
};

struct RoomInfo {
    std::string name;
    bool open = true;
    bool visible = true;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    template <class V> void visit(V& v) {
        v.text(name, kMaxNameBytes);
        v.flag(open);
        v.flag(visible);
        v.integer(playerCount, kPlayerLimits);
        v.integer(maxPlayers, kPlayerLimits);
    }
    bool operator==(const RoomInfo&) const = default;
};

struct ObjectCreated {
    std::int32_t owner = 0;
    ObjectSpawn spawn;
    template <class V> void visit(V& v) {
        v.integer(owner, kParticipantNumbers);
        v.object(spawn);
    }
};

namespace msg {

// ---- client to server ----

struct Hello {
    static constexpr std::uint8_t kOp = 1;
    std::uint32_t protocol = kProtocolVersion;
    std::string appId;
    std::string gameVersion;
    std::string nickname;
    PublicKey key{};  // the client's half of the key exchange that seals the connection
    template <class V> void visit(V& v) {
        v.integer(protocol, kAnyUint32);
        v.text(appId, kMaxAppIdBytes);
        v.text(gameVersion, kMaxVersionBytes);
        v.text(nickname, kMaxNameBytes);
        v.key(key);
    }
};

struct SetNickname {
    static constexpr std::uint8_t kOp = 2;
    std::string nickname;
    template <class V> void visit(V& v) { v.text(nickname, kMaxNameBytes); }
};

struct JoinLobby {
    static constexpr std::uint8_t kOp = 3;
    template <class V> void visit(V&) {}
};

struct CreateRoom {
    static constexpr std::uint8_t kOp = 4;
    std::string name;  // empty: the server names the room
    RoomOptions options;
    template <class V> void visit(V& v) {
        v.text(name, kMaxNameBytes);
        v.object(options);
    }
};

struct JoinRoom {
    static constexpr std::uint8_t kOp = 5;
    std::string name;
    template <class V> void visit(V& v) { v.text(name, kMaxNameBytes); }
};

struct JoinRandom {
    static constexpr std::uint8_t kOp = 6;
    template <class V> void visit(V&) {}
};

struct LeaveRoom {
    static constexpr std::uint8_t kOp = 7;
    template <class V> void visit(V&) {}
};

// Open and visible only from the master; properties from anyone.
struct UpdateRoom {
    static constexpr std::uint8_t kOp = 8;
    std::optional<bool> open;
    std::optional<bool> visible;
    Properties properties;
    template <class V> void visit(V& v) {
        v.optionalFlag(open);
        v.optionalFlag(visible);
        v.properties(properties, kMaxPropertiesPerUpdate);
    }
};

struct SetParticipantProperties {
    static constexpr std::uint8_t kOp = 9;
    Properties properties;
    template <class V> void visit(V& v) { v.properties(properties, kMaxPropertiesPerUpdate); }
};

struct CallRequest {
    static constexpr std::uint8_t kOp = 10;
    std::int32_t view = 0;
    RpcTarget target = RpcTarget::All;
    std::int32_t participant = 0;  // for RpcTarget::Participant
    std::string method;
    std::vector<Value> args;
    template <class V> void visit(V& v) {
        v.integer(view, kViewIds);
        v.enumeration(target, kMaxRpcTarget);
        v.integer(participant, kOptionalParticipant);
        v.text(method, kMaxMethodBytes);
        v.values(args, kMaxCallArgs);
    }
};

struct StateRequest {
    static constexpr std::uint8_t kOp = 11;
    std::int32_t view = 0;
    std::vector<Value> values;
    template <class V> void visit(V& v) {
        v.integer(view, kViewIds);
        v.values(values, kMaxStateValues);
    }
};

struct CreateRequest {
    static constexpr std::uint8_t kOp = 12;
    ObjectSpawn spawn;
    template <class V> void visit(V& v) { v.object(spawn); }
};

struct DestroyRequest {
    static constexpr std::uint8_t kOp = 13;
    std::int32_t view = 0;
    template <class V> void visit(V& v) { v.integer(view, kViewIds); }
};

// Takes back the seat of a lost connection, right after the handshake.
struct Resume {
    static constexpr std::uint8_t kOp = 14;
    std::string token;
    template <class V> void visit(V& v) { v.text(token, kSeatTokenBytes); }
};

// Takes the seat another server process set aside for this client, right
// after the handshake on the process it was sent to.
struct ClaimSeat {
    static constexpr std::uint8_t kOp = 15;
    std::string token;
    template <class V> void visit(V& v) { v.text(token, kSeatTokenBytes); }
};

// ---- server to client ----

struct Welcome {
    static constexpr std::uint8_t kOp = 1;
    std::uint32_t protocol = kProtocolVersion;
    PublicKey key{};  // the server's half; all zero when the transport protects the connection itself
    template <class V> void visit(V& v) {
        v.integer(protocol, kAnyUint32);
        v.key(key);
    }
};

// `op` is the operation number of the client message that failed.
struct Failure {
    static constexpr std::uint8_t kOp = 2;
    std::int32_t op = 0;
    ErrorCode code = ErrorCode::None;
    std::string message;
    template <class V> void visit(V& v) {
        v.integer(op, IntRange{0, 255});
        v.enumeration(code, kMaxErrorCode);
        v.text(message, kMaxMessageTextBytes);
    }
};

struct LobbyJoined {
    static constexpr std::uint8_t kOp = 3;
    template <class V> void visit(V&) {}
};

// One part of a room-list update; `reset` starts a full list, `last` ends a batch.
struct RoomList {
    static constexpr std::uint8_t kOp = 4;
    bool reset = false;
    bool last = true;
    std::vector<RoomInfo> rooms;        // added or changed
    std::vector<std::string> removed;   // names gone from the list
    template <class V> void visit(V& v) {
        v.flag(reset);
        v.flag(last);
        v.objects(rooms, kMaxRoomsPerListMessage);
        v.texts(removed, kMaxRoomsPerListMessage, kMaxNameBytes);
    }
};

struct RoomJoined {
    static constexpr std::uint8_t kOp = 5;
    bool created = false;
    std::string name;
    bool open = true;
    bool visible = true;
    std::int32_t maxPlayers = 0;
    Properties properties;
    std::int32_t local = 0;
    std::int32_t master = 0;
    std::vector<ParticipantInfo> participants;
    std::vector<ObjectCreated> objects;  // buffered creations, in creation order
    template <class V> void visit(V& v) {
        v.flag(created);
        v.text(name, kMaxNameBytes);
        v.flag(open);
        v.flag(visible);
        v.integer(maxPlayers, kPlayerLimits);
        v.properties(properties, kMaxPropertiesStored);
        v.integer(local, kParticipantNumbers);
        v.integer(master, kParticipantNumbers);
        v.objects(participants, kMaxPlayersPerRoom);
        v.objects(objects, kMaxObjectsPerRoom);
    }
};

struct RoomLeft {
    static constexpr std::uint8_t kOp = 6;
    template <class V> void visit(V&) {}
};

struct ParticipantEntered {
    static constexpr std::uint8_t kOp = 7;
    ParticipantInfo participant;
    template <class V> void visit(V& v) { v.object(participant); }
};

struct ParticipantLeft {
    static constexpr std::uint8_t kOp = 8;
    std::int32_t number = 0;
    template <class V> void visit(V& v) { v.integer(number, kParticipantNumbers); }
};

struct MasterChanged {
    static constexpr std::uint8_t kOp = 9;
    std::int32_t number = 0;
    template <class V> void visit(V& v) { v.integer(number, kParticipantNumbers); }
};

struct RoomUpdated {
    static constexpr std::uint8_t kOp = 10;
    std::int32_t sender = 0;
    std::optional<bool> open;
    std::optional<bool> visible;
    Properties properties;
    template <class V> void visit(V& v) {
        v.integer(sender, kParticipantNumbers);
        v.optionalFlag(open);
        v.optionalFlag(visible);
        v.properties(properties, kMaxPropertiesPerUpdate);
    }
};

struct ParticipantUpdated {
    static constexpr std::uint8_t kOp = 11;
    std::int32_t number = 0;
    std::optional<std::string> nickname;
    Properties properties;
    template <class V> void visit(V& v) {
        v.integer(number, kParticipantNumbers);
        v.optionalText(nickname, kMaxNameBytes);
        v.properties(properties, kMaxPropertiesPerUpdate);
    }
};

struct CallEvent {
    static constexpr std::uint8_t kOp = 12;
    std::int32_t sender = 0;
    std::int32_t view = 0;
    std::string method;
    std::vector<Value> args;
    template <class V> void visit(V& v) {
        v.integer(sender, kParticipantNumbers);
        v.integer(view, kViewIds);
        v.text(method, kMaxMethodBytes);
        v.values(args, kMaxCallArgs);
    }
};

struct StateEvent {
    static constexpr std::uint8_t kOp = 13;
    std::int32_t sender = 0;
    std::int32_t view = 0;
    std::vector<Value> values;
    template <class V> void visit(V& v) {
        v.integer(sender, kParticipantNumbers);
        v.integer(view, kViewIds);
        v.values(values, kMaxStateValues);
    }
};

struct Created {
    static constexpr std::uint8_t kOp = 14;
    ObjectCreated object;
    template <class V> void visit(V& v) { v.object(object); }
};

struct Destroyed {
    static constexpr std::uint8_t kOp = 15;
    std::int32_t view = 0;
    template <class V> void visit(V& v) { v.integer(view, kViewIds); }
};

// Sent right before the server closes the connection.
struct Closing {
    static constexpr std::uint8_t kOp = 16;
    ErrorCode code = ErrorCode::None;
    std::string message;
    template <class V> void visit(V& v) {
        v.enumeration(code, kMaxErrorCode);
        v.text(message, kMaxMessageTextBytes);
    }
};

// Follows every RoomJoined: the one-time token that resumes this seat after a
// lost connection, and how long the seat is kept for it.
struct SeatToken {
    static constexpr std::uint8_t kOp = 17;
    std::string token;
    std::int32_t keepMs = 0;
    template <class V> void visit(V& v) {
        v.text(token, kSeatTokenBytes);
        v.integer(keepMs, IntRange{0, 3'600'000});
    }
};

// A participant's connection was lost; its seat and objects wait for it.
struct ParticipantAway {
    static constexpr std::uint8_t kOp = 18;
    std::int32_t number = 0;
    template <class V> void visit(V& v) { v.integer(number, kParticipantNumbers); }
};

// A participant that was away has resumed its seat.
struct ParticipantBack {
    static constexpr std::uint8_t kOp = 19;
    std::int32_t number = 0;
    template <class V> void visit(V& v) { v.integer(number, kParticipantNumbers); }
};

// The room asked for (`op`: join by name, join random or create) is on the
// process at `address`: connect there and claim seat `token`, good once and
// for a few seconds.
struct Redirect {
    static constexpr std::uint8_t kOp = 20;
    std::int32_t op = 0;
    std::string address;
    std::string token;
    template <class V> void visit(V& v) {
        v.integer(op, IntRange{0, 255});
        v.text(address, kMaxAddressBytes);
        v.text(token, kSeatTokenBytes);
    }
};

}  // namespace msg

// The order of the alternatives means nothing on the wire: each message
// carries its own operation number.
using ClientMessage =
    std::variant<msg::Hello, msg::SetNickname, msg::JoinLobby, msg::CreateRoom, msg::JoinRoom, msg::JoinRandom,
                 msg::LeaveRoom, msg::UpdateRoom, msg::SetParticipantProperties, msg::CallRequest, msg::StateRequest,
                 msg::CreateRequest, msg::DestroyRequest, msg::Resume, msg::ClaimSeat>;

using ServerMessage =
    std::variant<msg::Welcome, msg::Failure, msg::LobbyJoined, msg::RoomList, msg::RoomJoined, msg::RoomLeft,
                 msg::ParticipantEntered, msg::ParticipantLeft, msg::MasterChanged, msg::RoomUpdated,
                 msg::ParticipantUpdated, msg::CallEvent, msg::StateEvent, msg::Created, msg::Destroyed,
                 msg::Closing, msg::SeatToken, msg::ParticipantAway, msg::ParticipantBack, msg::Redirect>;

template <class Variant> struct OperationsOf;
template <class... M> struct OperationsOf<std::variant<M...>> {
    static constexpr bool unique() {
        constexpr std::uint8_t ops[] = {M::kOp...};
        for (std::size_t i = 0; i < sizeof...(M); ++i) {
            if (ops[i] == 0) return false;
            for (std::size_t j = i + 1; j < sizeof...(M); ++j)
                if (ops[i] == ops[j]) return false;
        }
        return true;
    }
};
static_assert(OperationsOf<ClientMessage>::unique(), "two client messages share an operation number");
static_assert(OperationsOf<ServerMessage>::unique(), "two server messages share an operation number");

// The operation number of the message a variant holds.
template <class Variant> constexpr std::uint8_t operationOf(const Variant& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kOp; }, message);
}
template <class M> constexpr std::int32_t clientOp() { return M::kOp; }

}  // namespace ef::net
