#pragma once
// A client that speaks the room protocol message by message, for tests that
// attack the server: it sends whatever it is told, in any order. It makes the
// key exchange of the hello and seals what it sends after the answer; it can
// also send what anyone on the path could (sendRaw).
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/enet_support.h"
#include "net/protocol/seal.h"

namespace ef::net::testing_support {

class RawClient {
public:
    explicit RawClient(std::uint16_t port) {
        ensureEnetInitialized();
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetAddress address;
        resolveAddress("127.0.0.1", port, address);
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    }
    ~RawClient() {
        enet_peer_reset(peer_);
        enet_host_destroy(host_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool waitConnected() {
        return waitUntil([&] { return connected_; });
    }
    void hello(const std::string& nickname = "raw", const std::string& version = "1") {
        send(msg::Hello{kProtocolVersion, kDefaultAppId, version, nickname, keys_.publicKey()});
    }
    // Connects and says hello; false unless the server welcomes it.
    bool join(const std::string& nickname = "raw") {
        if (!waitConnected()) return false;
        hello(nickname);
        return waitUntil([&] { return has<msg::Welcome>(); });
    }
    void send(const ClientMessage& message) {
        Bytes bytes;
        encode(message, bytes);
        sendSealed(bytes, std::holds_alternative<msg::StateRequest>(message) ? kChannelState : kChannelReliable);
    }
    // Any bytes, sealed as this client's own once the connection is sealed.
    void sendSealed(const Bytes& bytes, std::uint8_t channel = kChannelReliable) {
        if (!seal_) return sendRaw(bytes, channel);
        seal_->seal(channel, bytes, lastSealed);
        sendRaw(lastSealed, channel);
    }
    // A datagram on this connection as it leaves, sealed or not: what an
    // attacker who sees the connection's datagrams can send into it.
    void sendRaw(const Bytes& bytes, std::uint8_t channel = kChannelReliable) {
        ENetPacket* packet = makePacket(channel, bytes);
        if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
        enet_host_flush(host_);
    }

    void service() {
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) take(event);
    }
    // Services the connection until `done` holds; false after the limit.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        auto until = std::chrono::steady_clock::now() + limit;
        ENetEvent event;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            if (enet_host_service(host_, &event, 2) > 0) take(event);
        }
        return true;
    }
    // Waits for the server to close the connection; the code it gave (0: still open).
    std::uint32_t waitClosed() {
        waitUntil([&] { return closed_; });
        return closeCode_;
    }
    bool closed() const { return closed_; }

    template <class M> std::vector<M> all() const {
        std::vector<M> found;
        for (const ServerMessage& m : received)
            if (const M* x = std::get_if<M>(&m)) found.push_back(*x);
        return found;
    }
    template <class M> bool has() const { return count<M>() > 0; }
    template <class M> std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(),
                                                      [](const ServerMessage& m) { return std::holds_alternative<M>(m); }));
    }

    // The code of the last refusal of request `op`; None when there was none.
    ErrorCode failure(std::uint8_t op) const {
        ErrorCode code = ErrorCode::None;
        for (const msg::Failure& f : all<msg::Failure>())
            if (f.op == op) code = f.code;
        return code;
    }

    std::vector<ServerMessage> received;
    Bytes lastSealed;  // the last datagram sealed, as one on the path sees it

private:
    void take(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: connected_ = true; break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
                Bytes opened;
                if (seal_ && seal_->open(event.channelID, bytes, opened)) bytes = opened;
                ServerMessage message;
                if (decode(bytes, message)) {
                    if (const auto* welcome = std::get_if<msg::Welcome>(&message); welcome && !seal_)
                        seal_ = Seal::agree(Seal::Side::Client, keys_, welcome->key);
                    received.push_back(message);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                closed_ = true;
                closeCode_ = event.data;
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }

    ENetHost* host_;
    ENetPeer* peer_;
    KeyPair keys_;
    std::optional<Seal> seal_;
    bool connected_ = false;
    bool closed_ = false;
    std::uint32_t closeCode_ = 0;
};

}  // namespace ef::net::testing_support
