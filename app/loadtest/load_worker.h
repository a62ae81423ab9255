#pragma once
// One thread of simulated players: many ENet peers on one host, paired two by
// two into rooms. Once paired, each player streams the state of its character
// to its partner at 30 Hz and sends a "ping" call at 10 Hz. In the relay
// pattern the ping goes to the partner, which answers "pong" (two relays by the
// server); in the echo pattern it is addressed to the sender itself, so the
// server returns it (one relay, 40 messages a second each way per player).
// Connections are sealed as the game's are, unless the server's welcome
// carries no key (the bare relay of bench/net).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "net/protocol/codec.h"
#include "net/protocol/seal.h"

namespace ef::loadtest {

enum class Pattern { Relay, Echo };

struct WorkerCounters {
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> received{0};
    std::atomic<int> paired{0};
    std::atomic<int> failed{0};
};

class LoadWorker {
public:
    using Clock = std::chrono::steady_clock;

    // Players firstPlayer .. firstPlayer+count-1; even ones create "load-<n/2>",
    // odd ones join it. Room n lives on servers[n % servers.size()]. `count` is even.
    LoadWorker(const std::vector<ENetAddress>& servers, int firstPlayer, int count, Pattern pattern);
    ~LoadWorker();

    // Runs until `stop`; round trips are kept from `measureFrom` on.
    void run(const std::atomic<bool>& stop, const std::atomic<bool>& measure);

    WorkerCounters counters;
    std::vector<std::uint32_t> roundTripsUs;  // read after run() returns

private:
    struct Player;
    void received(Player& p, std::uint8_t channel, std::span<const std::uint8_t> data, Clock::time_point now,
                  bool measure);
    void handle(Player& p, const net::ServerMessage& m, Clock::time_point now, bool measure);
    void answered(Player& p, const std::vector<net::Value>& args, Clock::time_point now, bool measure);
    void tick(Player& p, Clock::time_point now);
    void send(Player& p, const net::ClientMessage& m, std::uint8_t channel = net::kChannelReliable);
    // Follows a room to the server process a cluster sends the player to.
    void redirect(Player& p, const net::msg::Redirect& m);

    Pattern pattern_;
    ENetHost* host_ = nullptr;
    std::vector<Player> players_;
    net::Bytes scratch_, sealed_, opened_;
};

}  // namespace ef::loadtest
