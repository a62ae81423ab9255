/*
 * Turns client messages into changes of rooms and into messages for the members concerned.
 * received checks and decodes a message, handle passes it to its on... method, and flush, called
 * with the current time, does the timed work: timeouts, cluster answers and room lists. Clients
 * and rooms are split into partitions by application id and game version, and a partition lives
 * while connections or kept seats count towards it. Connections and seats hold plain pointers to
 * rooms the partition owns, so these are dropped before a room goes. With a cluster, some requests
 * wait as a question and are finished in answered.
 */
#include "net/server/room_service.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "net/protocol/room_properties.h"
#include "net/protocol/seal.h"
#include "net/protocol/text_rules.h"

namespace ef::net {

struct RoomService::Connection {
    Connection(ClientId id_, std::string address_, Clock::time_point now, const RateLimits& r)
        : id(id_), address(std::move(address_)), host(address.substr(0, address.rfind(':'))), connectedAt(now),
          messages(r.messagesPerSecond, r.messageBurst), bytes(r.bytesPerSecond, r.byteBurst) {}
    ClientId id;
    std::string address;
    std::string host;  // the address without its port
    Clock::time_point connectedAt;
    bool ready = false;    // handshake done
    bool closing = false;  // told to go; its messages are ignored
    std::string partition; // application id and game version
    std::string nickname;
    std::string nicknameKey;  // what nicknames are compared by
    Properties properties;
    // Borrowed from the partition's rooms; null while the client is outside a room.
    Room* room = nullptr;
    std::int32_t number = 0;
    std::string token;  // resumes the seat in `room` once the connection is lost
    bool inLobby = false;
    // Set by ask and cleared by answered. While it is set, create, join, join random and claim are
    // refused, so a client has one question open at a time.
    bool asking = false;        // a question about its room request is with the cluster
    bool randomNameClash = false;  // its join random met only rooms with its nickname here
    RateLimiter messages;
    RateLimiter bytes;
};

// The seat of a lost connection, kept for a resume until `until`.
struct RoomService::Seat {
    std::string partition;
    Room* room = nullptr;  // lives while the seat does: a room closes with its last member
    std::int32_t number = 0;
    Clock::time_point until;
    // The member as it was when its connection was lost. The Connection is gone by the time others
    // ask about the member, so memberInfo and onResume read this copy.
    ParticipantInfo info;
};

struct RoomService::Partition {
    // Owns the rooms. This map and roomKeys gain and lose their entries together; a key left
    // behind would block its name and lead joinRoom to a room that is not there.
    std::map<std::string, std::unique_ptr<Room>> rooms;
    std::map<std::string, std::string> roomKeys;  // comparison key -> room name
    std::set<ClientId> lobby;
    // Names rather than pointers, so a room that has closed can still be announced as removed.
    std::set<std::string> changed;  // rooms to announce in the next list update
    Clock::time_point lastList{};
    // A kept seat counts as one more connection, so a room whose members are all away does not
    // vanish with its partition.
    std::size_t connections = 0;  // ready connections; the partition goes with the last
};

namespace {

template <class M>
constexpr std::int32_t op() {
    return clientOp<M>();
}

// The service stores and relays only values its own codec carries back unchanged.
bool carried(const std::vector<Value>& values) { return std::all_of(values.begin(), values.end(), roundTrips); }
bool carried(const Properties& properties) {
    return std::all_of(properties.begin(), properties.end(), [](const auto& kv) { return roundTrips(kv.second); });
}

// The options of an encoded CreateRoom (a create placed through the cluster).
std::optional<RoomOptions> createOptions(std::span<const std::uint8_t> bytes) {
    ClientMessage message;
    if (!decode(bytes, message)) return std::nullopt;
    // Bytes that decode to some other message give no options either.
    const auto* create = std::get_if<msg::CreateRoom>(&message);
    return create ? std::optional<RoomOptions>(create->options) : std::nullopt;
}

}  // namespace

// A null cluster means a single process: creates and joins are settled here and flush skips the
// cluster step.
RoomService::RoomService(ServiceConfig config, Outbox& outbox, const Logger& log, Cluster* cluster)
    : config_(std::move(config)), outbox_(outbox), log_(log), random_(std::random_device{}()), cluster_(cluster) {}

// Defined here, where Connection and Partition are complete types, because the unique_ptr members
// need them to delete what they own.
RoomService::~RoomService() = default;

std::size_t RoomService::roomCount() const {
    std::size_t n = 0;
    for (const auto& [key, p] : partitions_) n += p->rooms.size();
    return n;
}

void RoomService::connected(ClientId client, std::string address, Clock::time_point now) {
    // The connection is entered in both maps before admit runs, because admit counts it among its
    // host's connections and may have to send it a closing message.
    auto& slot = connections_[client];
    slot = std::make_unique<Connection>(client, std::move(address), now, config_.rates);
    Connection& s = *slot;
    byHost_[s.host].push_back(client);
    // A refused connection stays in the maps, marked as closing, until disconnected removes it. An
    // admitted one is watched until its hello arrives.
    if (admit(s, now)) handshaking_.push_back(client);
}

// Refuses an address in its back-off time; over the per-address cap, the oldest
// connection of that address still in its handshake makes room, else the newcomer goes.
bool RoomService::admit(Connection& s, Clock::time_point now) {
    if (auto it = backoffUntil_.find(s.host); it != backoffUntil_.end() && now < it->second) {
        // Rounded up, so that 2.1 s left is announced as 3 s and a client that waits as told is
        // not refused again.
        auto seconds = std::chrono::ceil<std::chrono::seconds>(it->second - now).count();
        closeConnection(s, ErrorCode::RateLimited, "rate limited: retry in " + std::to_string(seconds) + " s");
        return false;
    }
    Connection* oldestHandshake = nullptr;
    std::size_t live = 0;
    // Ids are in order of arrival, so the first one found without a handshake is the oldest.
    // Connections already closing are still listed but no longer count.
    for (ClientId id : byHost_.at(s.host)) {
        Connection& other = *connections_.at(id);
        if (other.closing) continue;
        ++live;
        if (!oldestHandshake && !other.ready && &other != &s) oldestHandshake = &other;
    }
    // The newcomer is counted too: with a cap of 8 the eighth connection passes, and the ninth
    // makes one go.
    if (live <= config_.maxConnectionsPerAddress) return true;
    const std::string reason = "more than " + std::to_string(config_.maxConnectionsPerAddress) + " connections from " + s.host;
    // Closing one is enough, because each earlier admission left the address at or below its cap.
    if (oldestHandshake) {
        closeConnection(*oldestHandshake, ErrorCode::TooManyConnections, reason);
        return true;
    }
    closeConnection(s, ErrorCode::TooManyConnections, reason);
    return false;
}

void RoomService::closeSlowHandshakes(Clock::time_point now) {
    // The queue is in order of arrival and one timeout holds for all, so the first connection
    // still within its time ends the scan. Entries that are ready, closing or gone are dropped
    // when they reach the front.
    while (!handshaking_.empty()) {
        auto it = connections_.find(handshaking_.front());
        if (it != connections_.end() && !it->second->ready && !it->second->closing) {
            if (now - it->second->connectedAt < config_.helloTimeout) return;
            closeConnection(*it->second, ErrorCode::HandshakeTimeout, "no hello in time");
        }
        handshaking_.pop_front();
    }
}

void RoomService::disconnected(ClientId client, bool lost, Clock::time_point now) {
    auto it = connections_.find(client);
    if (it == connections_.end()) return;
    Connection& s = *it->second;
    // closeConnection has already taken a closing client out of its room, so a seat is kept just
    // for a connection that broke off while in use. A seatKeep of zero turns seats off.
    if (lost && s.room && !s.closing && config_.seatKeep.count() > 0) keepSeat(s, now);
    else leaveRoom(s);
    // This comes after the room is dealt with, since both ways above still need the partition. For
    // a partition's sole client, keepSeat raises the count from 1 to 2 and the step below brings
    // it back to 1, so the partition stays for the seat.
    if (s.ready) {
        Partition& p = partitionOf(s);
        p.lobby.erase(client);
        if (--p.connections == 0) partitions_.erase(s.partition);
    }
    // The host's entry goes with its last connection, so the map does not grow with each address
    // once seen.
    auto same = byHost_.find(s.host);
    std::erase(same->second, client);
    if (same->second.empty()) byHost_.erase(same);
    // Last, because s refers into this entry.
    connections_.erase(it);
}

// The checks go from cheap to costly: size and rate are settled before anything is decoded. A
// message that fails here closes the connection, while a request refused later by its handler
// normally gets just a failure answer.
void RoomService::received(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> data,
                           Clock::time_point now) {
    auto it = connections_.find(client);
    if (it == connections_.end()) return;
    Connection& s = *it->second;
    if (s.closing) return;
    ++messagesIn_;
    std::size_t cap = channel == kChannelState ? kMaxStateBytes : kMaxReliableBytes;
    if (data.size() > cap) return closeConnection(s, ErrorCode::MessageTooLarge, "message of " + std::to_string(data.size()) + " bytes");
    // A message costs one token in the first bucket and its size in the second: 300 bytes take 1
    // and 300. When the first bucket refuses, the second is not touched.
    if (!s.messages.take(1, now) || !s.bytes.take(static_cast<double>(data.size()), now)) {
        // The back-off is set for the host, so a reconnect is refused by admit. Other connections
        // already open from that host go on.
        backoffUntil_[s.host] = now + config_.rateLimitBackoff;
        return closeConnection(s, ErrorCode::RateLimited, "too many messages");
    }
    ClientMessage message;
    std::string error;
    if (!decode(data, message, &error)) return closeConnection(s, ErrorCode::ProtocolError, error);
    // State belongs on the state channel and everything else off it; a mismatch in either
    // direction closes the connection.
    bool isState = std::holds_alternative<msg::StateRequest>(message);
    if (isState != (channel == kChannelState)) return closeConnection(s, ErrorCode::ProtocolError, "wrong channel");
    // A hello on a ready connection passes this test and is refused in onHello.
    if (!s.ready && !std::holds_alternative<msg::Hello>(message))
        return closeConnection(s, ErrorCode::ProtocolError, "handshake first");
    handle(s, message);
}

// The message is passed on non-const so that onCall and onState can move its contents out. The
// last branch takes whatever is not named before it, so a new message type needs its own branch
// above that one.
void RoomService::handle(Connection& s, ClientMessage& message) {
    std::visit(
        [&](auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, msg::Hello>) onHello(s, m);
            else if constexpr (std::is_same_v<M, msg::SetNickname>) onSetNickname(s, m);
            else if constexpr (std::is_same_v<M, msg::JoinLobby>) onJoinLobby(s);
            else if constexpr (std::is_same_v<M, msg::CreateRoom>) onCreateRoom(s, m);
            else if constexpr (std::is_same_v<M, msg::JoinRoom>) onJoinRoom(s, m);
            else if constexpr (std::is_same_v<M, msg::JoinRandom>) onJoinRandom(s);
            else if constexpr (std::is_same_v<M, msg::LeaveRoom>) onLeaveRoom(s);
            else if constexpr (std::is_same_v<M, msg::UpdateRoom>) onUpdateRoom(s, m);
            else if constexpr (std::is_same_v<M, msg::SetParticipantProperties>) onSetParticipantProperties(s, m);
            else if constexpr (std::is_same_v<M, msg::CallRequest>) onCall(s, m);
            else if constexpr (std::is_same_v<M, msg::StateRequest>) onState(s, m);
            else if constexpr (std::is_same_v<M, msg::CreateRequest>) onCreate(s, m);
            else if constexpr (std::is_same_v<M, msg::Resume>) onResume(s, m);
            else if constexpr (std::is_same_v<M, msg::ClaimSeat>) onClaimSeat(s, m);
            else onDestroy(s, m);
        },
        message);
}

// ---- handshake and lobby ----

void RoomService::onHello(Connection& s, const msg::Hello& m) {
    // Going through the steps below twice would count the connection twice in its partition, which
    // would then outlive its clients.
    if (s.ready) return fail(s, op<msg::Hello>(), ErrorCode::NotReady, "already connected");
    if (m.protocol != kProtocolVersion)
        return closeConnection(s, ErrorCode::VersionMismatch,
                            "protocol " + std::to_string(m.protocol) + ", server speaks " +
                                std::to_string(kProtocolVersion));
    // An empty configured id accepts every application.
    if (!config_.appId.empty() && m.appId != config_.appId)
        return closeConnection(s, ErrorCode::UnknownApplication, "unknown application id");
    // Just the byte limit matters here, so it is passed as the character limit too: a text has no
    // more characters than bytes.
    if (checkName(m.appId, kMaxAppIdBytes, kMaxAppIdBytes) != TextVerdict::Ok ||
        checkName(m.gameVersion, kMaxVersionBytes, kMaxVersionBytes) != TextVerdict::Ok)
        return closeConnection(s, ErrorCode::ProtocolError, "bad application id or game version");
    msg::Welcome welcome;
    // Done before the connection becomes ready or touches a partition, so a refusal leaves nothing
    // to undo.
    if (!outbox_.exchangeKeys(s.id, m.key, welcome.key))
        return closeConnection(s, ErrorCode::ProtocolError, "unusable key");
    s.ready = true;
    // The newline keeps the parts apart: "ab" with "c" and "a" with "bc" give different keys.
    s.partition = m.appId + '\n' + m.gameVersion;
    auto& partition = partitions_[s.partition];
    if (!partition) partition = std::make_unique<Partition>();
    ++partition->connections;
    sendTo(s.id, welcome);
    // The welcome carries the server's key, so it has to be handed over before sealing starts; the
    // client could not open it otherwise.
    outbox_.startSealing(s.id);
    log_.info("client ", s.id, " ready: app ", m.appId, ", game version ", m.gameVersion);
    // A bad nickname fails on its own: the connection stays ready with an empty nickname, and the
    // client can send another with SetNickname.
    if (checkText(s, op<msg::Hello>(), "nickname", m.nickname)) setNickname(s, m.nickname);
}

void RoomService::setNickname(Connection& s, const std::string& nickname) {
    s.nickname = nickname;
    s.nicknameKey = nameKey(nickname);
}

// An empty nickname is never taken.
bool RoomService::nicknameTaken(const Room& room, const std::string& key, ClientId except) const {
    if (key.empty()) return false;
    return std::any_of(room.members().begin(), room.members().end(), [&](const Member& m) {
        if (m.client == except) return false;
        // A member who is away has no connection, so its nickname is read from its seat and stays
        // taken while the seat is kept.
        return (m.client ? connections_.at(m.client)->nicknameKey : nameKey(memberInfo(room, m).nickname)) == key;
    });
}

void RoomService::onSetNickname(Connection& s, const msg::SetNickname& m) {
    constexpr std::int32_t kOp = op<msg::SetNickname>();
    if (!checkText(s, kOp, "nickname", m.nickname)) return;
    // The asker is left out of the comparison, so it may change to a spelling with the same key as
    // its present name.
    if (s.room && nicknameTaken(*s.room, nameKey(m.nickname), s.id))
        return fail(s, kOp, ErrorCode::NameTaken, "another member is called " + m.nickname);
    setNickname(s, m.nickname);
    if (s.room) {
        msg::ParticipantUpdated update{s.number, s.nickname, {}};
        // The sender is among the recipients, and this update is its sign that the change went
        // through. Outside a room a successful change gets no answer.
        auto to = recipients(*s.room, 0);
        sendTo(to, kChannelReliable, update);
    }
}

void RoomService::onJoinLobby(Connection& s) {
    if (s.room) return fail(s, op<msg::JoinLobby>(), ErrorCode::NotReady, "in a room");
    Partition& p = partitionOf(s);
    s.inLobby = true;
    p.lobby.insert(s.id);
    sendTo(s.id, msg::LobbyJoined{});
    // Names from this process and the others go into one set, so a name known in both places is
    // listed once.
    std::set<std::string> all;
    for (const auto& [name, room] : p.rooms) all.insert(name);
    if (auto other = otherRooms_.find(s.partition); other != otherRooms_.end())
        for (const auto& [name, room] : other->second) all.insert(name);
    ClientId one[] = {s.id};
    sendRoomList(one, s.partition, true, all);
}

// ---- rooms ----

void RoomService::onCreateRoom(Connection& s, const msg::CreateRoom& m) {
    constexpr std::int32_t kOp = op<msg::CreateRoom>();
    if (s.room) return fail(s, kOp, ErrorCode::NotReady, "already in a room");
    // An empty name asks for a generated one, so it skips the check.
    if (!m.name.empty() && !checkText(s, kOp, "room name", m.name)) return;
    // The creator will be the master, so its properties are judged by the master's rules.
    if (std::string why = roomPropertyRefusal(m.options.properties, true); !why.empty())
        return fail(s, kOp, ErrorCode::NotAllowed, why);
    if (!carried(m.options.properties)) return fail(s, kOp, ErrorCode::InvalidValue, "a property value does not round-trip");
    if (s.asking) return fail(s, kOp, ErrorCode::NotReady, "a room request is on its way");
    std::string name = m.name.empty() ? uniqueRoomName(partitionOf(s)) : m.name;
    if (!cluster_) return createRoom(s, name, m.options);
    // Checked before asking, so that a clash already visible here costs no question. createRoom
    // checks again, because the rooms may have changed by the time the answer arrives.
    if (!roomFits(s, name)) return;
    Bytes create;
    // The name and options travel as bytes: answered reads them back for a room created here, and
    // claimed does so for one created from a seat.
    encode(ClientMessage{msg::CreateRoom{name, m.options}}, create);
    ask(s, {ClusterQuestion::Kind::PlaceCreate, s.id, s.partition, name, std::move(create), {}});
}

bool RoomService::roomFits(Connection& s, const std::string& name) {
    constexpr std::int32_t kOp = op<msg::CreateRoom>();
    Partition& p = partitionOf(s);
    // Counts the rooms this process holds, not those of the whole cluster.
    if (p.rooms.size() >= config_.maxRoomsPerPartition) {
        fail(s, kOp, ErrorCode::TooManyRooms, "too many rooms");
        return false;
    }
    // Names clash by their key, not by their exact spelling; the message gives the existing room's
    // own spelling.
    if (auto it = p.roomKeys.find(nameKey(name)); it != p.roomKeys.end()) {
        fail(s, kOp, ErrorCode::RoomExists, "a room named " + it->second + " exists");
        return false;
    }
    return true;
}

void RoomService::createRoom(Connection& s, const std::string& name, const RoomOptions& requested) {
    if (!roomFits(s, name)) return;
    Partition& p = partitionOf(s);
    std::string key = nameKey(name);
    RoomOptions options = requested;
    // Entries without a value are dropped, so the new room does not store them.
    std::erase_if(options.properties, [](const auto& kv) { return std::holds_alternative<std::monostate>(kv.second); });
    auto room = std::make_unique<Room>(name, options);
    // Stays valid after the move below: the map takes over the pointer, and the Room itself does
    // not move.
    Room& r = *room;
    p.rooms.emplace(name, std::move(room));
    p.roomKeys.emplace(std::move(key), name);
    log_.info("room created: ", name, " by client ", s.id, " (", r.maxPlayers(), " players max",
              r.visible() ? "" : ", hidden", r.open() ? "" : ", closed", ")");
    // The creator enters at once. A room closes when its last member is released, so one that
    // nobody entered would have nothing to close it.
    enterRoom(s, r, true);
}

void RoomService::onJoinRoom(Connection& s, const msg::JoinRoom& m) {
    constexpr std::int32_t kOp = op<msg::JoinRoom>();
    if (s.room || s.asking) return fail(s, kOp, ErrorCode::NotReady, "already in a room");
    Partition& p = partitionOf(s);
    auto key = p.roomKeys.find(nameKey(m.name));
    // A room held here is joined directly; the cluster is asked just for names unknown here.
    if (key != p.roomKeys.end()) return joinRoom(s, *p.rooms.at(key->second), kOp);
    if (!cluster_) return fail(s, kOp, ErrorCode::RoomNotFound, "no room named " + m.name);
    ask(s, {ClusterQuestion::Kind::FindRoom, s.id, s.partition, m.name, {}, {}});
}

// Visibility is not checked, so a hidden room can be joined by a client that knows its name.
// onJoinRandom, in contrast, skips hidden rooms.
void RoomService::joinRoom(Connection& s, Room& r, std::int32_t kOp) {
    const std::string& name = r.name();
    if (!r.open()) return fail(s, kOp, ErrorCode::RoomClosed, "room " + name + " is closed");
    // Members who are away still fill their places. Numbers are not reused, so a room that has
    // given out its last one takes nobody else, even with places free, and is reported as full.
    if (r.full() || r.numbersExhausted()) return fail(s, kOp, ErrorCode::RoomFull, "room " + name + " is full");
    if (nicknameTaken(r, s.nicknameKey, s.id))
        return fail(s, kOp, ErrorCode::NameTaken, "a member of " + name + " is called " + s.nickname);
    enterRoom(s, r, false);
}

void RoomService::onJoinRandom(Connection& s) {
    constexpr std::int32_t kOp = op<msg::JoinRandom>();
    if (s.room || s.asking) return fail(s, kOp, ErrorCode::NotReady, "already in a room");
    Partition& p = partitionOf(s);
    bool nameClash = false;
    // The map is sorted, so the first fitting room in order of name is taken.
    for (const auto& [name, room] : p.rooms) {
        if (!room->open() || !room->visible() || room->full() || room->numbersExhausted()) continue;
        if (!nicknameTaken(*room, s.nicknameKey, s.id)) return enterRoom(s, *room, false);
        nameClash = true;
    }
    // Rooms with space whose members share the nickname are not "no room": a
    // quick match draws another name instead of creating a room of its own.
    if (cluster_) {
        // Kept for answered, which needs it to choose between NameTaken and NoMatchFound if the
        // cluster finds no room either.
        s.randomNameClash = nameClash;
        return ask(s, {ClusterQuestion::Kind::FindRandom, s.id, s.partition, {}, {}, {}});
    }
    if (nameClash) return fail(s, kOp, ErrorCode::NameTaken, "every open room has a member called " + s.nickname);
    fail(s, kOp, ErrorCode::NoMatchFound, "no open room");
}

void RoomService::enterRoom(Connection& s, Room& room, bool created) {
    Partition& p = partitionOf(s);
    // A client in a room gets no room lists. Leaving does not bring it back to the lobby; it has
    // to join that again.
    if (s.inLobby) p.lobby.erase(s.id);
    s.inLobby = false;
    s.room = &room;
    s.number = room.add(s.id);
    // Built after add, so the number, the master and the participants already include the
    // newcomer. The creator of a room finds itself as member 1 and master.
    msg::RoomJoined joined{created, room.name(), room.open(), room.visible(),
                           room.maxPlayers(), room.properties(), s.number, room.master(), {}, room.objects()};
    for (const Member& m : room.members()) joined.participants.push_back(memberInfo(room, m));
    sendTo(s.id, joined);
    issueToken(s);
    auto others = recipients(room, s.id);
    sendTo(others, kChannelReliable, msg::ParticipantEntered{participantInfo(s)});
    // The lists show the number of members, so an entry changes them too.
    p.changed.insert(room.name());
}

ParticipantInfo RoomService::memberInfo(const Room& room, const Member& m) const {
    // A member's client id is present in connections_: disconnected either frees the seat or sets
    // the id to 0 before it erases the connection.
    if (m.client) return participantInfo(*connections_.at(m.client));
    for (const auto& [token, seat] : seats_)
        if (seat.room == &room && seat.number == m.number) return seat.info;
    // Without a seat to read from, the number alone still keeps the member in the list.
    return {m.number, {}, {}};
}

void RoomService::issueToken(Connection& s) {
    // A new token comes with each entry and each resume. A seat is stored under the latest one, so
    // a token from an earlier stay finds nothing.
    s.token = secureToken();
    const auto keep = std::chrono::duration_cast<std::chrono::milliseconds>(config_.seatKeep).count();
    sendTo(s.id, msg::SeatToken{s.token, static_cast<std::int32_t>(keep)});
}

// The member stays, away: its number, properties and objects wait for the token.
void RoomService::keepSeat(Connection& s, Clock::time_point now) {
    Room& room = *s.room;
    // The member's place is kept, and so is the master role if it has it; no successor is named
    // until the seat is released.
    room.setClient(s.number, 0);
    // Has to run while s still has its number, since participantInfo copies it into the seat.
    seats_[s.token] = {s.partition, &room, s.number, now + config_.seatKeep, participantInfo(s)};
    ++partitionOf(s).connections;  // the partition (and so the room) stays for the seat
    log_.info("client ", s.id, " lost: seat ", s.number, " in room ", room.name(), " kept");
    auto others = recipients(room, 0);
    sendTo(others, kChannelReliable, msg::ParticipantAway{s.number});
    s.room = nullptr;
    s.number = 0;
}

void RoomService::onResume(Connection& s, const msg::Resume& m) {
    constexpr std::int32_t kOp = op<msg::Resume>();
    if (s.room) return fail(s, kOp, ErrorCode::NotReady, "already in a room");
    auto it = seats_.find(m.token);
    // A token from another partition is answered like an unknown one, and its seat stays for the
    // right client.
    if (it == seats_.end() || it->second.partition != s.partition)
        return fail(s, kOp, ErrorCode::SeatReleased, "no seat for this token");
    Seat seat = std::move(it->second);
    seats_.erase(it);  // a token resumes once
    // Takes back what keepSeat added. The count cannot reach zero here, because the resuming
    // connection is counted on its own.
    --partitionOf(s).connections;
    Room& room = *seat.room;
    Partition& p = partitionOf(s);
    if (s.inLobby) p.lobby.erase(s.id);
    s.inLobby = false;
    s.room = &room;
    s.number = seat.number;
    // The seat's nickname and properties replace those of the new connection, so the others see
    // the same member as before. No clash has to be checked, as the nickname stayed taken. Nor
    // does a closed or full room matter: the member never left it.
    setNickname(s, seat.info.nickname);
    s.properties = seat.info.properties;
    room.setClient(s.number, s.id);
    log_.info("client ", s.id, " resumed seat ", s.number, " in room ", room.name());
    msg::RoomJoined joined{false, room.name(), room.open(), room.visible(),
                           room.maxPlayers(), room.properties(), s.number, room.master(), {}, room.objects()};
    // The member is bound to its new connection by now, so memberInfo finds it there and not in
    // the erased seat.
    for (const Member& member : room.members()) joined.participants.push_back(memberInfo(room, member));
    sendTo(s.id, joined);
    issueToken(s);
    auto others = recipients(room, s.id);
    sendTo(others, kChannelReliable, msg::ParticipantBack{s.number});
}

void RoomService::releaseExpiredSeats(Clock::time_point now) {
    for (auto it = seats_.begin(); it != seats_.end();) {
        if (it->second.until > now) {
            ++it;
            continue;
        }
        // Moved out before the erase, because the partition's name and the room are still needed
        // below.
        Seat seat = std::move(it->second);
        it = seats_.erase(it);
        Partition& p = *partitions_.at(seat.partition);
        log_.info("seat ", seat.number, " in room ", seat.room->name(), " released");
        releaseSeat(p, *seat.room, seat.number);
        // Has to be last: the partition owns the room that was just used. At zero no connection or
        // seat is left, so it has no members and no rooms.
        if (--p.connections == 0) partitions_.erase(seat.partition);
    }
}

void RoomService::onLeaveRoom(Connection& s) {
    if (!s.room) return fail(s, op<msg::LeaveRoom>(), ErrorCode::NotReady, "not in a room");
    leaveRoom(s);
    sendTo(s.id, msg::RoomLeft{});
}

void RoomService::leaveRoom(Connection& s) {
    if (!s.room) return;
    Room& room = *s.room;
    std::int32_t number = s.number;
    // Cleared first, because releaseSeat may destroy the room this points to.
    s.room = nullptr;
    s.number = 0;
    releaseSeat(partitionOf(s), room, number);
}

// Shared by a leaving client and an expired seat. When master 1 leaves members 2 and 3, they hear
// Destroyed for each of its objects, then ParticipantLeft for 1, then MasterChanged to 2.
void RoomService::releaseSeat(Partition& p, Room& room, std::int32_t number) {
    std::vector<std::int32_t> views = room.removeObjectsOf(number);
    std::optional<std::int32_t> newMaster = room.remove(number);
    // Members who are away still count, so a room with nothing but kept seats stays open.
    if (room.empty()) {
        log_.info("room closed: ", room.name());
        p.changed.insert(room.name());
        // The key goes before the room, since the name it is made from lives in the room.
        p.roomKeys.erase(nameKey(room.name()));
        p.rooms.erase(room.name());
        return;
    }
    // One list serves the sends below, as sendTo does not change it. The leaver has been removed
    // already and is not on it.
    auto others = recipients(room, 0);
    for (std::int32_t view : views) sendTo(others, kChannelReliable, msg::Destroyed{view});
    sendTo(others, kChannelReliable, msg::ParticipantLeft{number});
    if (newMaster) sendTo(others, kChannelReliable, msg::MasterChanged{*newMaster});
    p.changed.insert(room.name());
}

void RoomService::onUpdateRoom(Connection& s, const msg::UpdateRoom& m) {
    constexpr std::int32_t kOp = op<msg::UpdateRoom>();
    if (!s.room) return fail(s, kOp, ErrorCode::NotReady, "not in a room");
    Room& room = *s.room;
    bool master = room.master() == s.number;
    if ((m.open || m.visible) && !master) return fail(s, kOp, ErrorCode::NotAllowed, "only the master opens or hides the room");
    if (std::string why = roomPropertyRefusal(m.properties, master); !why.empty())
        return fail(s, kOp, ErrorCode::NotAllowed, why);
    if (!carried(m.properties)) return fail(s, kOp, ErrorCode::InvalidValue, "a property value does not round-trip");
    // Merged into a copy, so an update that goes over the limit leaves the room as it was. Nothing
    // in the room changes until the last check has passed.
    Properties merged = room.properties();
    mergeProperties(merged, m.properties);
    if (merged.size() > kMaxPropertiesStored) return fail(s, kOp, ErrorCode::TooManyProperties, "too many room properties");
    room.properties() = std::move(merged);
    if (m.open) room.setOpen(*m.open);
    if (m.visible) room.setVisible(*m.visible);
    auto to = recipients(room, 0);
    // Carries the changes rather than the merged result, and goes to the sender too.
    sendTo(to, kChannelReliable, msg::RoomUpdated{s.number, m.open, m.visible, m.properties});
    // Room lists carry no properties, so a change of properties alone is not announced to the
    // lobby.
    if (m.open || m.visible) roomChanged(s);
}

void RoomService::onSetParticipantProperties(Connection& s, const msg::SetParticipantProperties& m) {
    constexpr std::int32_t kOp = op<msg::SetParticipantProperties>();
    if (!carried(m.properties)) return fail(s, kOp, ErrorCode::InvalidValue, "a property value does not round-trip");
    Properties merged = s.properties;
    mergeProperties(merged, m.properties);
    if (merged.size() > kMaxPropertiesStored)
        return fail(s, kOp, ErrorCode::TooManyProperties, "too many properties");
    // Kept on the connection, so properties set outside a room are shown to the members of the
    // next room it joins.
    s.properties = std::move(merged);
    if (!s.room) return;
    auto to = recipients(*s.room, 0);
    sendTo(to, kChannelReliable, msg::ParticipantUpdated{s.number, std::nullopt, m.properties});
}

// ---- calls, state and objects ----

void RoomService::onCall(Connection& s, msg::CallRequest& m) {
    if (!s.room) return;
    Room& room = *s.room;
    if (room.ownerOf(m.view) == 0) return;  // the object is gone
    if (!carried(m.args)) return fail(s, op<msg::CallRequest>(), ErrorCode::InvalidValue, "an argument does not round-trip");
    std::span<const ClientId> to;
    // All includes the sender, which gets its own call back from the server.
    switch (m.target) {
        case RpcTarget::All: to = recipients(room, 0); break;
        case RpcTarget::Others: to = recipients(room, s.id); break;
        // If the master or the named member is away or gone, the list is empty and sendTo drops
        // the call.
        case RpcTarget::Master: to = recipient(room.member(room.master())); break;
        case RpcTarget::Participant: to = recipient(room.member(m.participant)); break;
    }
    sendTo(to, kChannelReliable, msg::CallEvent{s.number, m.view, std::move(m.method), std::move(m.args)});
}

void RoomService::onState(Connection& s, msg::StateRequest& m) {
    // A view nobody owns gives 0, which matches no member, since numbers start at 1. State for a
    // scene view is taken from the master.
    if (!s.room || s.room->ownerOf(m.view) != s.number) return;  // only the owner streams state
    auto to = recipients(*s.room, s.id);
    sendTo(to, kChannelState, msg::StateEvent{s.number, m.view, std::move(m.values)});
}

void RoomService::onCreate(Connection& s, const msg::CreateRequest& m) {
    constexpr std::int32_t kOp = op<msg::CreateRequest>();
    if (!s.room) return fail(s, kOp, ErrorCode::NotReady, "not in a room");
    Room& room = *s.room;
    const ObjectSpawn& spawn = m.spawn;
    // With 1000 ids per participant, member 3 may use 3001 to 3999. The ranges do not overlap, so
    // members can choose ids themselves without a clash between them.
    if (!viewInRangeOf(spawn.view, s.number) || room.object(spawn.view))
        return fail(s, kOp, ErrorCode::NotAllowed, "view " + std::to_string(spawn.view) + " is not free for you");
    if (spawn.path.empty() || checkName(spawn.path, kMaxTemplatePathBytes, kMaxTemplatePathBytes) != TextVerdict::Ok)
        return fail(s, kOp, ErrorCode::InvalidName, "bad template path");
    // The share is a whole division: a budget of 1000 and a limit of 16 players, for example,
    // would give each member 62 objects.
    if (room.objects().size() >= kMaxObjectsPerRoom || room.objectCountOf(s.number) >= room.objectShare())
        return fail(s, kOp, ErrorCode::TooManyObjects,
                    "your share of the room's objects (" + std::to_string(room.objectShare()) + ") is used");
    ObjectCreated created{s.number, spawn};
    room.addObject(created);
    // The creator hears nothing when it succeeds; just a refusal is answered.
    auto to = recipients(room, s.id);
    sendTo(to, kChannelReliable, msg::Created{created});
}

void RoomService::onDestroy(Connection& s, const msg::DestroyRequest& m) {
    constexpr std::int32_t kOp = op<msg::DestroyRequest>();
    if (!s.room) return;
    Room& room = *s.room;
    const ObjectCreated* object = room.object(m.view);
    if (!object) return;  // already gone
    // The master may destroy other members' objects. Scene views do not get this far, as onCreate
    // stores no object under such an id.
    if (object->owner != s.number && room.master() != s.number)
        return fail(s, kOp, ErrorCode::NotAllowed, "only the owner or the master destroys");
    // The object pointer is not valid after this.
    room.removeObject(m.view);
    auto to = recipients(room, s.id);
    sendTo(to, kChannelReliable, msg::Destroyed{m.view});
}

// ---- common steps ----

void RoomService::closeConnection(Connection& s, ErrorCode code, const std::string& message) {
    if (s.closing) return;
    // A shutdown is no fault of the client's: one line for it is enough.
    log_.write(code == ErrorCode::ServerShutdown ? LogLevel::Debug : LogLevel::Error, "client ", s.id, " (",
               s.address, ") closed: ", errorName(code), ": ", message);
    std::string text = message.substr(0, kMaxMessageTextBytes);
    // Queued before outbox_.close, which lets waiting messages go out first.
    sendTo(s.id, msg::Closing{code, text});
    // Leaving now tells the others at once, and means that disconnected finds no room to keep a
    // seat in.
    leaveRoom(s);
    if (s.ready) partitionOf(s).lobby.erase(s.id);
    // The entry stays in connections_ until disconnected is called, so callers that loop over the
    // map or hold a reference can go on.
    s.closing = true;
    outbox_.close(s.id, code);
}

// The rooms go with the service: nobody is told that the others leave them.
void RoomService::closeAll(ErrorCode code, const std::string& message) {
    log_.info("closing ", connections_.size(), " connections: ", message);
    // With the room cleared, leaveRoom returns at once. This has to be done for everyone before
    // the first one is closed.
    for (auto& [id, s] : connections_) s->room = nullptr;
    for (auto& [id, s] : connections_) closeConnection(*s, code, message);
}

// Refuses one request and keeps the connection open; op tells the client which request it was.
void RoomService::fail(Connection& s, std::int32_t op, ErrorCode code, const std::string& message) {
    log_.debug("client ", s.id, " request ", op, " refused: ", message);
    sendTo(s.id, msg::Failure{op, code, message.substr(0, kMaxMessageTextBytes)});
}

// Sends the failure itself, so a caller just returns on false.
bool RoomService::checkText(Connection& s, std::int32_t op, std::string_view what, std::string_view text) {
    TextVerdict verdict = checkName(text, kMaxNameChars, kMaxNameBytes);
    if (verdict == TextVerdict::Ok) return true;
    fail(s, op, ErrorCode::InvalidName, std::string(what) + ": " + verdictText(verdict));
    return false;
}

void RoomService::roomChanged(Connection& s) { partitionOf(s).changed.insert(s.room->name()); }

// For ready connections: the partition's name is set by the hello, and at() throws without it.
RoomService::Partition& RoomService::partitionOf(const Connection& s) { return *partitions_.at(s.partition); }

ParticipantInfo RoomService::participantInfo(const Connection& s) const { return {s.number, s.nickname, s.properties}; }

// Members away (client 0) hear nothing. The list is valid until the next call.
std::span<const ClientId> RoomService::recipients(const Room& room, ClientId except) {
    recipients_.clear();
    for (const Member& m : room.members())
        if (m.client != 0 && m.client != except) recipients_.push_back(m.client);
    return recipients_;
}

// A null or away member gives an empty list. It fills the same buffer as recipients, so one result
// replaces the other.
std::span<const ClientId> RoomService::recipient(const Member* member) {
    recipients_.clear();
    if (member && member->client != 0) recipients_.push_back(member->client);
    return recipients_;
}

void RoomService::sendTo(std::span<const ClientId> to, std::uint8_t channel, const ServerMessage& message) {
    if (to.empty()) return;
    std::string error;
    // Encoded once for all receivers, into a buffer that the next send overwrites.
    if (!encode(message, scratch_, &error)) {
        log_.error("dropped an outgoing message: ", error);
        return;
    }
    // Counts receivers, not calls: one message to five members adds 5.
    messagesOut_ += to.size();
    outbox_.send(to, channel, scratch_);
}

void RoomService::sendTo(ClientId to, const ServerMessage& message) {
    ClientId one[] = {to};
    sendTo(one, kChannelReliable, message);
}

void RoomService::sendRoomList(std::span<const ClientId> to, const std::string& key, bool reset,
                               const std::set<std::string>& names) {
    const Partition& p = *partitions_.at(key);
    const auto other = otherRooms_.find(key);
    auto elsewhere = [&](const std::string& name) -> const RoomInfo* {
        if (other == otherRooms_.end()) return nullptr;
        auto it = other->second.find(name);
        return it == other->second.end() ? nullptr : &it->second;
    };
    // Starts with one part, so even an empty list is sent and the client gets a message marked as
    // last.
    std::vector<msg::RoomList> parts(1);
    parts.back().reset = reset;
    // Gives the part with space left and opens a new one when the last is full: with a limit of
    // 100, 250 entries make parts of 100, 100 and 50.
    auto room = [&]() -> msg::RoomList& {
        msg::RoomList& last = parts.back();
        if (last.rooms.size() + last.removed.size() < kMaxRoomsPerListMessage) return last;
        parts.emplace_back();
        return parts.back();
    };
    for (const std::string& name : names) {
        auto it = p.rooms.find(name);
        // A room held here takes precedence; the other processes are looked at just for names
        // unknown here.
        const RoomInfo* far = it == p.rooms.end() ? elsewhere(name) : nullptr;
        // A room that is hidden or gone is reported as removed. In a full list it is simply left
        // out, since the client starts afresh.
        if (it != p.rooms.end() && it->second->visible())
            room().rooms.push_back(it->second->info());
        else if (far && far->visible)
            room().rooms.push_back(*far);
        else if (!reset)
            room().removed.push_back(name);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].last = i + 1 == parts.size();
        sendTo(to, kChannelReliable, parts[i]);
    }
}

void RoomService::flush(Clock::time_point now) {
    // These steps come before the lists, so the rooms they change or close can be announced in the
    // same flush.
    closeSlowHandshakes(now);
    releaseExpiredSeats(now);
    if (cluster_) syncCluster(now);
    // admit ignores an entry whose time has passed, so dropping it just keeps the map small.
    std::erase_if(backoffUntil_, [&](const auto& entry) { return entry.second <= now; });
    for (auto& [key, p] : partitions_) {
        // Changes collect until the interval has passed. The rooms are looked up when the list is
        // sent, so several changes to one room go out as a single entry with its latest state.
        if (p->changed.empty() || now - p->lastList < config_.roomListInterval) continue;
        p->lastList = now;
        if (!p->lobby.empty()) {
            std::vector<ClientId> to(p->lobby.begin(), p->lobby.end());
            sendRoomList(to, key, false, p->changed);
        }
        // Cleared even when the lobby is empty, because a client that joins it later gets the full
        // list.
        p->changed.clear();
    }
}

// ---- the cluster ----

void RoomService::ask(Connection& s, ClusterQuestion question) {
    s.asking = true;
    cluster_->ask(std::move(question));
}

// The second half of a redirect: the client brings the token it was given to this process, and
// claimed finishes the request when the cluster answers.
void RoomService::onClaimSeat(Connection& s, const msg::ClaimSeat& m) {
    constexpr std::int32_t kOp = op<msg::ClaimSeat>();
    if (s.room || s.asking) return fail(s, kOp, ErrorCode::NotReady, "already in a room");
    if (!cluster_) return fail(s, kOp, ErrorCode::SeatReleased, "no seat for this token");
    ask(s, {ClusterQuestion::Kind::TakeSeat, s.id, s.partition, {}, {}, m.token});
}

// Only a seat set aside for this process, this game and a room that still
// takes the client is taken.
void RoomService::claimed(Connection& s, const DirectorySeat& seat) {
    constexpr std::int32_t kOp = op<msg::ClaimSeat>();
    if (seat.process != cluster_->processId() || seat.partition != s.partition)
        return fail(s, kOp, ErrorCode::SeatReleased, "no seat for this token");
    // With create bytes the room is still to be made and the client becomes its first member;
    // without them the room should already exist here.
    if (!seat.create.empty()) {
        std::optional<RoomOptions> options = createOptions(seat.create);
        if (!options) return fail(s, kOp, ErrorCode::SeatReleased, "an unreadable seat");
        return createRoom(s, seat.room, *options);
    }
    Partition& p = partitionOf(s);
    auto key = p.roomKeys.find(nameKey(seat.room));
    if (key == p.roomKeys.end()) return fail(s, kOp, ErrorCode::RoomNotFound, "no room named " + seat.room);
    // joinRoom checks everything again, as the room may have closed or filled up since the seat
    // was set aside.
    joinRoom(s, *p.rooms.at(key->second), kOp);
}

void RoomService::answered(ClusterAnswer& a) {
    using Kind = ClusterQuestion::Kind;
    using Outcome = ClusterAnswer::Outcome;
    // The client may have gone, or been told to go, while the question was out.
    auto it = connections_.find(a.question.client);
    if (it == connections_.end() || it->second->closing) return;
    Connection& s = *it->second;
    s.asking = false;
    // A resume is not held back by an open question, so the client may be in a room by now; the
    // answer is then dropped.
    if (s.room) return;
    const ClusterQuestion& q = a.question;
    // Names the request that raised the question, so the client can match the answer to it.
    const std::int32_t kOp = q.kind == Kind::PlaceCreate ? op<msg::CreateRoom>()
                             : q.kind == Kind::FindRoom  ? op<msg::JoinRoom>()
                             : q.kind == Kind::FindRandom ? op<msg::JoinRandom>()
                                                          : op<msg::ClaimSeat>();
    // Outcomes that mean the same for each kind of question are settled here. None goes on to the
    // second switch, where the kind decides the error.
    switch (a.outcome) {
        case Outcome::Redirect:
            log_.info("client ", s.id, " sent to ", a.address, " for request ", kOp);
            return sendTo(s.id, msg::Redirect{kOp, a.address, a.token});
        case Outcome::Unreachable:
            return fail(s, kOp, ErrorCode::DirectoryUnavailable, "the room directory cannot be reached; try again later");
        case Outcome::NameTaken: return fail(s, kOp, ErrorCode::RoomExists, "a room named " + q.room + " exists");
        case Outcome::RoomClosed: return fail(s, kOp, ErrorCode::RoomClosed, "room " + q.room + " is closed");
        case Outcome::RoomFull: return fail(s, kOp, ErrorCode::RoomFull, "room " + q.room + " is full");
        case Outcome::Here:
            if (q.kind == Kind::TakeSeat) return claimed(s, *a.seat);
            return createRoom(s, q.room, createOptions(q.create).value_or(RoomOptions{}));
        case Outcome::None: break;
    }
    switch (q.kind) {
        case Kind::FindRoom: return fail(s, kOp, ErrorCode::RoomNotFound, "no room named " + q.room);
        case Kind::FindRandom:
            if (s.randomNameClash)
                return fail(s, kOp, ErrorCode::NameTaken, "every open room has a member called " + s.nickname);
            return fail(s, kOp, ErrorCode::NoMatchFound, "no open room");
        default: return fail(s, kOp, ErrorCode::SeatReleased, "no seat for this token");
    }
}

// Answers, the other processes' rooms for the lobbies, and this process's rooms for the directory.
void RoomService::syncCluster(Clock::time_point now) {
    cluster_->take(answers_);
    // Handled before publishing, so rooms created by an answer are included if this call
    // publishes.
    for (ClusterAnswer& a : answers_) answered(a);
    answers_.clear();
    std::vector<DirectoryRoom> others;
    if (cluster_->otherRooms(others, otherRoomsVersion_)) takeOtherRooms(others);
    // Just the publishing is held to this gap; answers and other processes' rooms are taken at
    // each flush.
    if (now - lastPublish_ < Cluster::kPublishGap) return;
    lastPublish_ = now;
    std::vector<DirectoryRoom> mine;
    // Hidden and closed rooms are sent as well, with their flags in the info.
    for (const auto& [key, p] : partitions_)
        for (const auto& [name, room] : p->rooms) mine.push_back({key, room->info(), cluster_->processId()});
    cluster_->publish(static_cast<std::int64_t>(connections_.size()), std::move(mine));
}

void RoomService::takeOtherRooms(const std::vector<DirectoryRoom>& rooms) {
    std::map<std::string, std::map<std::string, RoomInfo>> next;
    for (const DirectoryRoom& r : rooms) next[r.partition][r.info.name] = r.info;
    using Rooms = std::map<std::string, std::map<std::string, RoomInfo>>;
    const std::map<std::string, RoomInfo> none;
    // Marks for the lobby every room of `from` that `against` lacks or has otherwise.
    auto announce = [&](const Rooms& from, const Rooms& against) {
        for (const auto& [key, list] : from) {
            auto p = partitions_.find(key);
            // Without a partition here there is no lobby to tell.
            if (p == partitions_.end()) continue;
            auto other = against.find(key);
            const auto& those = other == against.end() ? none : other->second;
            for (const auto& [name, info] : list)
                if (auto same = those.find(name); same == those.end() || !(same->second == info))
                    p->second->changed.insert(name);
        }
    };
    // Both directions are needed: the first finds new and changed rooms, the second those that are
    // gone. From a and b to b and c, the first marks c and the second a.
    announce(next, otherRooms_);
    announce(otherRooms_, next);
    // Replaced after both comparisons, which still read the old rooms.
    otherRooms_ = std::move(next);
}

// Draws names until one is free among the rooms this process holds in the partition; rooms
// elsewhere are not looked at.
std::string RoomService::uniqueRoomName(const Partition& p) {
    for (;;) {
        // Large enough: "room-", eight hex digits and the final zero take 14 characters, and the
        // mask keeps the number to eight digits.
        char name[24];
        std::snprintf(name, sizeof name, "room-%08llx", static_cast<unsigned long long>(random_() & 0xFFFFFFFFull));
        if (!p.roomKeys.count(name)) return name;
    }
}

}  // namespace ef::net
