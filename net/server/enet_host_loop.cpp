/*
 * Serves ENet peers and the clients of an optional listener through one room service, in a single
 * loop on one thread. A pass waits briefly for traffic, hands the events to the service, then
 * flushes what the service queued in reply. The service answers through send(), close() and the
 * key methods, which pick the listener or the ENet peer by client id. open() must have succeeded
 * before run(), which ends by closing the connections. Other threads see only the atomic counters
 * behind stats().
 */
#include "net/server/enet_host_loop.h"

#include <poll.h>

#include <cstdio>

namespace ef::net {

namespace {

constexpr std::size_t kEnetWaitingLimit = 256 * 1024;
constexpr int kServiceWaitMs = 2;  // the longest a pass waits for traffic
// Spare peers so that a client over the limit still hears "server full".
constexpr std::size_t kSparePeers = 8;

// The id itself is kept in the peer's data pointer. Ids start at 1, so null reads as 0, meaning no
// connection.
ClientId idOf(const ENetPeer* peer) { return static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

}  // namespace

// service_ receives *this while the members declared after it, such as peers_ and host_, are not
// yet built, so its constructor must not call back into the outbox. config and log are held by
// reference and must outlive the loop.
EnetHostLoop::EnetHostLoop(const ServerConfig& config, const Logger& log, Listener* listener)
    : config_(config), log_(log), service_(config.service, *this, log, config.cluster.get()), listener_(listener) {}

EnetHostLoop::~EnetHostLoop() {
    if (host_) enet_host_destroy(host_);
}

bool EnetHostLoop::open() {
    ENetAddress address;
    if (!ensureEnetInitialized() || !resolveAddress(config_.bindAddress, config_.port, address)) {
        log_.error("cannot use bind address ", config_.bindAddress);
        return false;
    }
    // With maxClients at 100 this asks for 108 peers. The cap matters because enet_host_create
    // fails for a count above ENet's maximum.
    std::size_t peers = std::min<std::size_t>(config_.maxClients + kSparePeers, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host_) {
        log_.error("cannot bind ", config_.bindAddress, ":", config_.port);
        return false;
    }
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, config_.socketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, config_.socketBufferBytes);
    host_->maximumPacketSize = kTransportMessageLimit;
    host_->maximumWaitingData = kEnetWaitingLimit;
    // ENet's own cap on peers from one address, a little above the service's so
    // that a newcomer over it still hears why it is refused.
    host_->duplicatePeers = static_cast<std::size_t>(std::min<std::size_t>(
        config_.service.maxConnectionsPerAddress + kSparePeers, ENET_PROTOCOL_MAXIMUM_PEER_ID));
    ENetAddress bound;
    // Asks the socket for its port, since binding to port 0 lets the system choose one.
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : config_.port;
    log_.info("serving on ", config_.bindAddress, ":", port_, config_.service.appId.empty() ? "" : " for ",
              config_.service.appId);
    return true;
}

void EnetHostLoop::run(const std::atomic<bool>& stop) {
    lastStats_ = Clock::now();
    while (!stop.load(std::memory_order_relaxed)) {
        ENetEvent event;
        int wait = kServiceWaitMs;
        // ENet's own wait watches only its socket, so listener traffic would sit until it ended.
        // The wait moves to a poll on both, and ENet is then serviced without blocking, even after
        // a timeout, because that call also handles resends and lost peers.
        if (listener_) {
            waitForEither();
            wait = 0;
        }
        int result = enet_host_service(host_, &event, wait);
        Clock::time_point now = Clock::now();
        while (result > 0) {
            handle(event, now);
            result = enet_host_check_events(host_, &event);
        }
        if (listener_) {
            listener_->take(listenerEvents_);
            for (ListenerEvent& e : listenerEvents_) handle(e, now);
            listenerEvents_.clear();
        }
        // Comes after both event sources, so replies to this pass leave in this pass; the service
        // has to queue them before the transports are flushed.
        service_.flush(now);
        enet_host_flush(host_);
        if (listener_) listener_->flush();
        logStats(now);
        publishStats();
    }
    shutdown();
}

// Waits until the socket or the listener has something, at most one service wait.
void EnetHostLoop::waitForEither() {
    pollfd fds[2] = {{static_cast<int>(host_->socket), POLLIN, 0}, {listener_->readyFd(), POLLIN, 0}};
    poll(fds, 2, kServiceWaitMs);
}

void EnetHostLoop::handle(const ENetEvent& event, Clock::time_point now) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            ClientId id = nextId_++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            // Entered before admit(), which counts this peer and, on refusal, finds it here to
            // send the reason and close.
            peers_[id] = Link{event.peer, std::nullopt, false};
            const auto timeout = static_cast<enet_uint32>(config_.peerTimeoutMs);
            // The 0 keeps ENet's default retry limit. Equal minimum and maximum make the
            // configured time decide when a silent peer is given up.
            enet_peer_timeout(event.peer, 0, timeout, timeout);
            std::string address = addressText(event.peer->address);
            log_.info("client ", id, " connected from ", address);
            admit(id, std::move(address), now);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ClientId id = idOf(event.peer);
            std::span<const std::uint8_t> data(event.packet->data, event.packet->dataLength);
            auto it = peers_.find(id);
            if (it != peers_.end() && it->second.seal) {
                // Once a seal exists, plain messages are no longer accepted. A failure drops only
                // this packet and leaves the client connected.
                if (!it->second.seal->open(event.channelID, data, opened_)) {
                    ++unauthentic_;
                    log_.debug("client ", id, ": dropped a datagram that does not open");
                    enet_packet_destroy(event.packet);
                    break;
                }
                data = opened_;
            }
            service_.received(id, event.channelID, data, now);
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            ClientId id = idOf(event.peer);
            if (!id) break;  // never got as far as a connection
            // Clients close with a reason; a timeout carries none.
            log_.info("client ", id, " disconnected", event.data ? "" : " (lost)");
            service_.disconnected(id, event.data == 0, now);
            peers_.erase(id);
            // ENet reuses peer slots, so a stale id must not remain for the next connection.
            event.peer->data = nullptr;
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
}

void EnetHostLoop::handle(ListenerEvent& event, Clock::time_point now) {
    switch (event.kind) {
        case ListenerEvent::Kind::Connected: admit(event.client, std::move(event.address), now); break;
        case ListenerEvent::Kind::Received: service_.received(event.client, event.channel, event.bytes, now); break;
        case ListenerEvent::Kind::Disconnected: service_.disconnected(event.client, event.lost, now); break;
    }
}

void EnetHostLoop::admit(ClientId id, std::string address, Clock::time_point now) {
    const std::size_t clients = peers_.size() + (listener_ ? listener_->clientCount() : 0);
    // An ENet newcomer is already counted in peers_, hence <=: with maxClients at 100 the 100th is
    // served and the 101st refused. A refused peer keeps counting until its disconnect event.
    if (clients <= config_.maxClients) {
        service_.connected(id, std::move(address), now);
        return;
    }
    log_.error("client ", id, " refused: server full");
    ClientId one[] = {id};
    Bytes bytes;
    encode(msg::Closing{ErrorCode::ServerFull, "server full"}, bytes);
    send(one, kChannelReliable, bytes);
    close(id, ErrorCode::ServerFull);
}

// Encoded once, sealed for each recipient with its own keys; plain peers share one packet.
void EnetHostLoop::send(std::span<const ClientId> to, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    ENetPacket* plain = nullptr;
    for (ClientId id : to) {
        if (Listener::owns(id)) {
            if (listener_) listener_->send(id, channel, bytes);
            continue;
        }
        auto it = peers_.find(id);
        if (it == peers_.end()) continue;
        Link& link = it->second;
        if (link.seal && link.sealOutgoing) {
            link.seal->seal(channel, bytes, sealed_);
            // ENet owns a packet only after a successful send; on failure it is still ours to
            // destroy.
            if (ENetPacket* packet = makePacket(channel, sealed_))
                if (enet_peer_send(link.peer, channel, packet) != 0) enet_packet_destroy(packet);
            continue;
        }
        if (!plain) plain = makePacket(channel, bytes);
        if (plain) enet_peer_send(link.peer, channel, plain);
    }
    // Peers that accepted the shared packet hold references to it. A count of zero means that no
    // send took it, so nobody else would free it.
    if (plain && plain->referenceCount == 0) enet_packet_destroy(plain);
}

void EnetHostLoop::close(ClientId client, ErrorCode code) {
    if (Listener::owns(client)) {
        if (listener_) listener_->close(client, code);
        return;
    }
    auto it = peers_.find(client);
    // Disconnects after the queued packets have gone out, so a closing message sent just before
    // still arrives. The entry stays in peers_ until the disconnect event.
    if (it != peers_.end()) enet_peer_disconnect_later(it->second.peer, static_cast<enet_uint32>(code));
}

// A listener's connections are protected by their own transport (wss) and stay plain.
bool EnetHostLoop::exchangeKeys(ClientId client, const PublicKey& clientKey, PublicKey& serverKey) {
    if (Listener::owns(client)) {
        serverKey = {};
        return true;
    }
    auto it = peers_.find(client);
    if (it == peers_.end()) return false;
    KeyPair keys;
    // From here on incoming messages must be sealed, while outgoing ones stay plain until
    // startSealing(), which lets the reply carrying the server key be read.
    it->second.seal = Seal::agree(Seal::Side::Server, keys, clientKey);
    serverKey = keys.publicKey();
    return it->second.seal.has_value();
}

void EnetHostLoop::startSealing(ClientId client) {
    if (auto it = peers_.find(client); it != peers_.end()) it->second.sealOutgoing = true;
}

void EnetHostLoop::logStats(Clock::time_point now) {
    // An interval of zero or less turns the log off, which also keeps the division below from
    // meeting zero seconds. 500 messages in 10 s are logged as 50/s.
    if (config_.statsInterval.count() <= 0 || now - lastStats_ < config_.statsInterval) return;
    double seconds = std::chrono::duration<double>(now - lastStats_).count();
    std::uint64_t in = service_.messagesIn(), out = service_.messagesOut();
    char line[160];
    std::snprintf(line, sizeof line, "clients %zu, rooms %zu, messages in %.0f/s, out %.0f/s, unauthentic dropped %llu",
                  service_.clientCount(), service_.roomCount(), static_cast<double>(in - statsIn_) / seconds,
                  static_cast<double>(out - statsOut_) / seconds, static_cast<unsigned long long>(unauthentic_));
    log_.info(line);
    statsIn_ = in;
    statsOut_ = out;
    lastStats_ = now;
}

// The service's counters belong to the loop's thread, so copies are stored for stats(). Relaxed
// order is enough because each number stands alone; a reader may see values from two passes.
void EnetHostLoop::publishStats() {
    clients_.store(service_.clientCount(), std::memory_order_relaxed);
    rooms_.store(service_.roomCount(), std::memory_order_relaxed);
    in_.store(service_.messagesIn(), std::memory_order_relaxed);
    out_.store(service_.messagesOut(), std::memory_order_relaxed);
    unauthenticPublished_.store(unauthentic_, std::memory_order_relaxed);
}

ServerStats EnetHostLoop::stats() const {
    return {clients_.load(), rooms_.load(), in_.load(), out_.load(), unauthenticPublished_.load()};
}

void EnetHostLoop::shutdown() {
    service_.closeAll(ErrorCode::ServerShutdown, "server stopping");
    enet_host_flush(host_);
    if (listener_) listener_->flush();
    // Give the peers a moment to acknowledge; whoever does not is dropped.
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
    ENetEvent event;
    // Disconnect events erase entries from peers_, so the loop ends early once the last peer has
    // acknowledged.
    while (!peers_.empty() && Clock::now() < until) {
        if (enet_host_service(host_, &event, 10) > 0) handle(event, Clock::now());
    }
    // A reset frees the peer at once, with no word to the other side and no disconnect event.
    for (auto& [id, link] : peers_) enet_peer_reset(link.peer);
    peers_.clear();
    log_.info("stopped");
}

}  // namespace ef::net
