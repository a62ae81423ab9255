#pragma once
// The ENet side of the server: one host, its peers, and the room service fed
// from its events and those of an attached listener. Runs on one thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/protocol/enet_support.h"
#include "net/server/listener.h"
#include "net/server/room_service.h"
#include "net/server/server.h"

namespace ef::net {

class EnetHostLoop final : public Outbox {
public:
    // `listener` (may be null) is started and stopped by the caller.
    EnetHostLoop(const ServerConfig& config, const Logger& log, Listener* listener = nullptr);
    ~EnetHostLoop() override;

    // Binds the socket; false (logged) when the address is taken or invalid.
    bool open();
    std::uint16_t port() const { return port_; }
    // Serves until `stop` is set, then closes every connection.
    void run(const std::atomic<bool>& stop);
    ServerStats stats() const;

    void send(std::span<const ClientId> to, std::uint8_t channel, std::span<const std::uint8_t> bytes) override;
    void close(ClientId client, ErrorCode code) override;
    bool exchangeKeys(ClientId client, const PublicKey& clientKey, PublicKey& serverKey) override;
    void startSealing(ClientId client) override;

private:
    using Clock = std::chrono::steady_clock;
    // One connection: its peer and, after the hello, its seal.
    struct Link {
        ENetPeer* peer = nullptr;
        std::optional<Seal> seal;
        bool sealOutgoing = false;
    };

    void waitForEither();
    void handle(const ENetEvent& event, Clock::time_point now);
    void handle(ListenerEvent& event, Clock::time_point now);
    // A new connection, served unless the server is full.
    void admit(ClientId id, std::string address, Clock::time_point now);
    void logStats(Clock::time_point now);
    void publishStats();
    void shutdown();

    const ServerConfig& config_;
    const Logger& log_;
    RoomService service_;
    Listener* listener_;
    std::vector<ListenerEvent> listenerEvents_;
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::unordered_map<ClientId, Link> peers_;
    Bytes opened_, sealed_;
    std::uint64_t unauthentic_ = 0;  // datagrams that did not open: forged, altered or replayed
    ClientId nextId_ = 1;
    Clock::time_point lastStats_{};
    std::uint64_t statsIn_ = 0, statsOut_ = 0;
    std::atomic<std::size_t> clients_{0}, rooms_{0};
    std::atomic<std::uint64_t> in_{0}, out_{0}, unauthenticPublished_{0};
};

}  // namespace ef::net
