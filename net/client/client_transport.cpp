/*
 * Runs one ENet connection on a worker thread and passes data between it and the caller through
 * two queues under one mutex. start() creates the host and peer and then launches run(), which
 * from then on is the one place that uses them until the thread is joined. Outgoing messages are
 * taken from their queue in batches, and connects, packets and disconnects come back as events
 * that poll() collects. Stop and disconnect requests and the round trip time cross over as
 * atomics, without the lock.
 */
#include "net/client/client_transport.h"

#include <chrono>

#include "net/protocol/enet_support.h"

namespace ef::net {

namespace {

ENetHost* hostOf(void* p) { return static_cast<ENetHost*>(p); }
ENetPeer* peerOf(void* p) { return static_cast<ENetPeer*>(p); }

// Bounds the wait for a graceful disconnect, so that a server that no longer answers cannot hold
// the loop.
constexpr auto kDisconnectGrace = std::chrono::milliseconds(1000);
// A disconnect with a reason tells the server it was no loss (a timeout carries none).
constexpr auto kClosedCode = static_cast<enet_uint32>(ErrorCode::Closed);

}  // namespace

ClientTransport::ClientTransport(const Logger& log) : log_(log) {}

// The thread is joined before the host is destroyed because run() still uses it. The wait is
// short, as the loop sleeps in ENet for 1 ms a turn.
ClientTransport::~ClientTransport() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (host_) enet_host_destroy(hostOf(host_));
}

// True means only that the attempt has begun; its outcome arrives as an event. host_ and peer_ are
// set before the thread starts, since run() reads them without the lock.
bool ClientTransport::start(const std::string& host, std::uint16_t port, int timeoutMs) {
    ENetAddress address;
    if (!ensureEnetInitialized() || !resolveAddress(host, port, address)) {
        log_.error("cannot resolve ", host);
        return false;
    }
    ENetHost* h = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!h) {
        log_.error("cannot open a socket");
        return false;
    }
    h->maximumPacketSize = kMaxServerMessageBytes;
    ENetPeer* peer = enet_host_connect(h, &address, kChannelCount, kProtocolVersion);
    if (!peer) {
        enet_host_destroy(h);
        log_.error("cannot connect to ", host, ":", port);
        return false;
    }
    auto timeout = static_cast<enet_uint32>(timeoutMs);
    // With minimum and maximum equal, the number of resends no longer affects when the link drops;
    // 0 keeps ENet's default for that limit.
    enet_peer_timeout(peer, 0, timeout, timeout);
    host_ = h;
    peer_ = peer;
    thread_ = std::thread([this] { run(); });
    return true;
}

// Either way the caller gets an empty vector back. The swap avoids moving messages one by one; the
// other branch appends, so that order is kept.
void ClientTransport::send(std::vector<std::pair<std::uint8_t, Bytes>>& messages) {
    std::lock_guard lock(mutex_);
    if (outgoing_.empty()) {
        outgoing_.swap(messages);
    } else {
        for (auto& m : messages) outgoing_.push_back(std::move(m));
    }
    messages.clear();
}

void ClientTransport::disconnect() { disconnectRequested_ = true; }

void ClientTransport::poll(std::vector<TransportEvent>& out) {
    std::lock_guard lock(mutex_);
    for (auto& e : incoming_) out.push_back(std::move(e));
    incoming_.clear();
}

void ClientTransport::push(TransportEvent event) {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(event));
}

void ClientTransport::run() {
    ENetHost* host = hostOf(host_);
    ENetPeer* peer = peerOf(peer_);
    bool connected = false;
    bool disconnecting = false;
    bool finished = false;
    std::chrono::steady_clock::time_point giveUp{};
    std::vector<std::pair<std::uint8_t, Bytes>> batch;
    // The loop ends through here or through stop_, so at most one Disconnected event is pushed.
    auto finish = [&](std::uint32_t code) {
        push({TransportEvent::Kind::Disconnected, 0, {}, code});
        finished = true;
    };
    while (!stop_ && !finished) {
        if (disconnecting && std::chrono::steady_clock::now() > giveUp) {
            // A reset raises no ENet event, so the Disconnected event is pushed by hand.
            enet_peer_reset(peer);
            finish(static_cast<std::uint32_t>(ErrorCode::Closed));
            break;
        }
        // The request is read before the batch: what was queued before it goes out first.
        const bool disconnectNow = disconnectRequested_ && !disconnecting;
        {
            std::lock_guard lock(mutex_);
            batch.swap(outgoing_);
        }
        // Messages taken before the connection is up, or after the disconnect began, are dropped
        // with the batch.
        if (connected && !disconnecting)
            for (auto& [channel, bytes] : batch)
                if (ENetPacket* packet = makePacket(channel, bytes))
                    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
        batch.clear();
        if (disconnectNow) {
            disconnecting = true;
            giveUp = std::chrono::steady_clock::now() + kDisconnectGrace;
            enet_peer_disconnect_later(peer, kClosedCode);  // once everything queued is delivered
        }
        ENetEvent event;
        int result = enet_host_service(host, &event, 1);
        // Every event returned is handled, so that no received packet is left behind.
        while (result > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    connected = true;
                    push({TransportEvent::Kind::Connected, 0, {}, 0});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    push({TransportEvent::Kind::Received, event.channelID,
                          Bytes(event.packet->data, event.packet->data + event.packet->dataLength), 0});
                    // ENet hands over ownership of a received packet; its bytes were copied into
                    // the event just before.
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    // A reason sent by the server is passed on; data of 0 means that none came and
                    // is reported as Timeout. After our own request it is Closed whatever the
                    // data.
                    finish(disconnecting ? static_cast<std::uint32_t>(ErrorCode::Closed)
                                         : (event.data ? event.data : static_cast<std::uint32_t>(ErrorCode::Timeout)));
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
            if (finished) break;
            result = enet_host_check_events(host, &event);
        }
        if (result < 0 && !finished) {
            log_.error("connection failed: socket error");
            enet_peer_reset(peer);
            finish(static_cast<std::uint32_t>(ErrorCode::Timeout));
        }
        if (connected) rtt_.store(static_cast<int>(peer->roundTripTime), std::memory_order_relaxed);
    }
    // Reached with a live connection when the destructor sets stop_: the server is told at once
    // instead of having to wait for a timeout.
    if (!disconnecting && connected && peer->state == ENET_PEER_STATE_CONNECTED) {
        enet_peer_disconnect_now(peer, kClosedCode);
        enet_host_flush(host);
    }
}

}  // namespace ef::net
