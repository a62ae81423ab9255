#pragma once
// A client that speaks the room protocol message by message, for tests that
// attack the server: it sends whatever it is told, in any order.
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/enet_support.h"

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
        send(msg::Hello{kProtocolVersion, kDefaultAppId, version, nickname});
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
        sendBytes(bytes, std::holds_alternative<msg::StateRequest>(message) ? kChannelState : kChannelReliable);
    }
    void sendBytes(const Bytes& bytes, std::uint8_t channel = kChannelReliable) {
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
    template <class M> bool has() const { return !all<M>().empty(); }
    // The code of the last refusal of request `op`; None when there was none.
    ErrorCode failure(std::uint8_t op) const {
        ErrorCode code = ErrorCode::None;
        for (const msg::Failure& f : all<msg::Failure>())
            if (f.op == op) code = f.code;
        return code;
    }

    std::vector<ServerMessage> received;

private:
    void take(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: connected_ = true; break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ServerMessage message;
                if (decode({event.packet->data, event.packet->dataLength}, message)) received.push_back(message);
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
    bool connected_ = false;
    bool closed_ = false;
    std::uint32_t closeCode_ = 0;
};

}  // namespace ef::net::testing_support
