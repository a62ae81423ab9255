/*
 * Drives a group of simulated players from one thread through a single ENet host. run() hands each
 * network event to the player its peer points at, then ticks the players, so a message leaves
 * either as a reply or because a timer is due. A player connects, says hello, waits for its
 * welcome and enters the room it shares with its neighbour; state and pings start once it knows
 * its partner. A redirect takes it back to the connect step on another server. The counters are
 * atomic because they can be read during the run.
 */
#include "app/loadtest/load_worker.h"

#include <optional>

#include "net/protocol/enet_support.h"

namespace ef::loadtest {

using namespace ef::net;

namespace {

using ViewId = std::int32_t;
constexpr auto kStatePeriod = std::chrono::microseconds(33333);
constexpr auto kPingPeriod = std::chrono::milliseconds(100);
constexpr auto kRetryJoin = std::chrono::milliseconds(50);
constexpr ViewId kSceneView = 1;

}  // namespace

struct LoadWorker::Player {
    int index = 0;
    ENetPeer* peer = nullptr;
    bool ready = false;
    bool inRoom = false;
    std::int32_t number = 0;
    std::int32_t partner = 0;
    bool created = false;
    // The default value means that no attempt is scheduled. tick() puts it back before each
    // attempt, so a player asks once per welcome or retry and not on every pass.
    Clock::time_point nextJoin{};
    Clock::time_point nextState{};
    Clock::time_point nextPing{};
    std::int32_t pingSeq = 0;
    std::vector<std::pair<std::int32_t, Clock::time_point>> pending;  // pings awaiting their pong
    float x = 0;
    KeyPair keys;
    std::optional<Seal> seal;
    std::string seatToken;  // to claim on the process it was sent to
};

LoadWorker::LoadWorker(const std::vector<ENetAddress>& servers, int firstPlayer, int count, Pattern pattern)
    : pattern_(pattern) {
    ensureEnetInitialized();
    // Twice the players: a player sent to another process connects anew.
    host_ = enet_host_create(nullptr, static_cast<std::size_t>(count) * 2, kChannelCount, 0, 0);
    // Asks for 4 MiB of buffer each way, because all the players of this worker share one socket.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    // Sized once, before any element's address is taken: each peer keeps a pointer to its player,
    // which a later resize would leave dangling.
    players_.resize(count);
    for (int i = 0; i < count; ++i) {
        players_[i].index = firstPlayer + i;
        // Dividing by two keeps a pair on one server: with three servers, players 6 and 7 (room 3)
        // use servers[0], players 8 and 9 use servers[1].
        const ENetAddress& server = servers[static_cast<std::size_t>(players_[i].index / 2) % servers.size()];
        players_[i].peer = enet_host_connect(host_, &server, kChannelCount, 0);
        players_[i].peer->data = &players_[i];
    }
}

LoadWorker::~LoadWorker() {
    for (Player& p : players_) enet_peer_disconnect_now(p.peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

void LoadWorker::send(Player& p, const ClientMessage& m, std::uint8_t channel) {
    if (!encode(m, scratch_)) return;
    // There is no seal before the welcome, so the hello goes out in plain form.
    if (p.seal) p.seal->seal(channel, scratch_, sealed_);
    ENetPacket* packet = makePacket(channel, p.seal ? sealed_ : scratch_);
    if (enet_peer_send(p.peer, channel, packet) != 0) {
        // ENet takes over the packet only when the send succeeds; otherwise it is still ours to
        // free, and it is not counted as sent.
        enet_packet_destroy(packet);
        return;
    }
    counters.sent.fetch_add(1, std::memory_order_relaxed);
}

void LoadWorker::run(const std::atomic<bool>& stop, const std::atomic<bool>& measure) {
    while (!stop) {
        ENetEvent event;
        // Only this call waits, for up to 1 ms. The inner loop then takes the queued events
        // without waiting, so an idle worker still looks at its timers about every millisecond.
        int result = enet_host_service(host_, &event, 1);
        Clock::time_point now = Clock::now();
        bool measuring = measure.load(std::memory_order_relaxed);
        while (result > 0) {
            if (!event.peer->data) {  // a connection left for another process
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                result = enet_host_check_events(host_, &event);
                continue;
            }
            Player& p = *static_cast<Player*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                send(p, msg::Hello{kProtocolVersion, kDefaultAppId, "load", "p" + std::to_string(p.index),
                                   p.keys.publicKey()});
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                counters.received.fetch_add(1, std::memory_order_relaxed);
                received(p, event.channelID, {event.packet->data, event.packet->dataLength}, now, measuring);
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                counters.failed.fetch_add(1);
            }
            result = enet_host_check_events(host_, &event);
        }
        for (Player& p : players_) tick(p, now);
        // Sends what the ticks have queued at once, rather than at the next service call.
        enet_host_flush(host_);
    }
}

void LoadWorker::received(Player& p, std::uint8_t channel, std::span<const std::uint8_t> data, Clock::time_point now,
                          bool measure) {
    if (p.seal) {
        // A message that does not open under the seal is dropped, though run() has already counted
        // it as received.
        if (!p.seal->open(channel, data, opened_)) return;
        data = opened_;
    }
    ServerMessage m;
    if (decode(data, m) && !std::holds_alternative<msg::RoomUpdated>(m)) return handle(p, m, now, measure);
    // A bare relay (bench/net) returns an echoed ping as the request it received,
    // whose operation number is a room update's.
    ClientMessage request;
    if (pattern_ == Pattern::Echo && p.partner && decode(data, request))
        if (const auto* ping = std::get_if<msg::CallRequest>(&request); ping && ping->method == "ping")
            answered(p, ping->args, now, measure);
}

void LoadWorker::answered(Player& p, const std::vector<Value>& args, Clock::time_point now, bool measure) {
    if (args.empty()) return;
    // The fallback of -1 matches no ping, since sequence numbers start at 1.
    std::int32_t seq = valueOr<std::int32_t>(args[0], -1);
    for (auto it = p.pending.begin(); it != p.pending.end(); ++it) {
        if (it->first != seq) continue;
        // Outside the measurement only the sample is skipped; the ping still leaves the list.
        if (measure)
            roundTripsUs.push_back(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(now - it->second).count()));
        p.pending.erase(it);
        return;
    }
}

void LoadWorker::handle(Player& p, const ServerMessage& message, Clock::time_point now, bool measure) {
    if (const auto* welcome = std::get_if<msg::Welcome>(&message)) {
        // Set before the replies below, so that a seat claim is already sealed when the welcome
        // brought a key.
        if (welcome->key != PublicKey{}) p.seal = Seal::agree(Seal::Side::Client, p.keys, welcome->key);
        p.ready = true;
        // A redirected player claims its seat by token. Any other is due to create or join in the
        // tick that follows this batch of events.
        if (p.seatToken.empty()) p.nextJoin = now;
        else send(p, msg::ClaimSeat{p.seatToken});
    } else if (const auto* sent = std::get_if<msg::Redirect>(&message)) {
        redirect(p, *sent);
    } else if (const auto* joined = std::get_if<msg::RoomJoined>(&message)) {
        p.inRoom = true;
        p.number = joined->local;
        // The second player to enter finds its partner in this list; the one already inside learns
        // of it from ParticipantEntered. Each adds one to the count, so a full room counts two.
        for (const ParticipantInfo& info : joined->participants)
            if (info.number != p.number) p.partner = info.number;
        if (p.partner) counters.paired.fetch_add(1);
    } else if (const auto* entered = std::get_if<msg::ParticipantEntered>(&message)) {
        p.partner = entered->participant.number;
        counters.paired.fetch_add(1);
    } else if (const auto* failure = std::get_if<msg::Failure>(&message)) {
        // The odd player may ask before the even one has created the room, so it asks again after
        // 50 ms.
        if (failure->code == ErrorCode::RoomNotFound) p.nextJoin = now + kRetryJoin;
    } else if (const auto* call = std::get_if<msg::CallEvent>(&message)) {
        // A ping carrying the player's own number is its echo and ends the round trip. A partner's
        // ping is answered with the same arguments, which brings the sequence number back to its
        // sender.
        bool echoed = call->method == "ping" && call->sender == p.number;
        if (echoed || call->method == "pong") answered(p, call->args, now, measure);
        else if (call->method == "ping")
            send(p, msg::CallRequest{kSceneView, RpcTarget::Participant, call->sender, "pong", call->args});
    }
}

void LoadWorker::tick(Player& p, Clock::time_point now) {
    if (!p.ready) return;
    if (!p.inRoom) {
        if (p.nextJoin == Clock::time_point{} || now < p.nextJoin) return;
        p.nextJoin = Clock::time_point{};
        std::string room = "load-" + std::to_string(p.index / 2);
        if (p.index % 2 == 0) send(p, msg::CreateRoom{room, RoomOptions{true, true, 2, {}}});
        else send(p, msg::JoinRoom{room});
        return;
    }
    if (!p.partner) return;
    // Each participant number has its own block of view ids, so partners do not collide: with
    // blocks of 1000, participant 2 would use 2001.
    ViewId view = p.number * kViewIdsPerParticipant + 1;
    if (!p.created) {
        p.created = true;
        send(p, msg::CreateRequest{ObjectSpawn{view, "Prefabs/PlayerRBoy", {}, {}, 0}});
        p.nextState = now;
        // Spreads the first pings over 0 to 99 ms so that players paired together do not ping in
        // step; player 137 starts 37 ms later.
        p.nextPing = now + std::chrono::milliseconds(p.index % 100);
    }
    if (now >= p.nextState) {
        // Steps from the planned time, not from now, so late ticks do not lower the average rate.
        // After a stall one overdue message goes out per tick until the plan is caught up.
        p.nextState += kStatePeriod;
        p.x += 0.1f;
        send(p, msg::StateRequest{view, {Vec3{p.x, 1, 0}, Quat{}, Vec2{3, 0}}}, kChannelState);
    }
    if (now >= p.nextPing) {
        p.nextPing += kPingPeriod;
        std::int32_t seq = ++p.pingSeq;
        p.pending.emplace_back(seq, now);
        // At one ping per 100 ms, 50 entries cover about five seconds of waiting.
        if (p.pending.size() > 50) p.pending.erase(p.pending.begin());  // lost ones
        std::int32_t to = pattern_ == Pattern::Echo ? p.number : p.partner;
        send(p, msg::CallRequest{kSceneView, RpcTarget::Participant, to, "ping", {seq}});
    }
}

void LoadWorker::redirect(Player& p, const msg::Redirect& m) {
    const auto colon = m.address.rfind(':');
    ENetAddress address;
    if (colon == std::string::npos ||
        !resolveAddress(m.address.substr(0, colon), static_cast<std::uint16_t>(std::stoi(m.address.substr(colon + 1))),
                        address))
        return;
    enet_peer_disconnect_now(p.peer, static_cast<enet_uint32>(ErrorCode::Closed));
    // Cleared before the new connect, which may be given the same peer slot; run() ignores events
    // of a peer without a player.
    p.peer->data = nullptr;
    p.peer = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!p.peer) return;
    p.peer->data = &p;
    // Starts the handshake over with new keys and no seal. The stored token makes the next welcome
    // lead to a seat claim instead of a create or join.
    p.ready = false;
    p.seal.reset();
    p.keys = KeyPair{};
    p.seatToken = m.token;
}

}  // namespace ef::loadtest
