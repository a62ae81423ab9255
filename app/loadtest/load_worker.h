#pragma once
// One thread of simulated players: many ENet peers on one host, paired two by
// two into rooms. Once paired, each player streams the state of its character
// at 30 Hz and sends a "ping" call to its partner at 10 Hz, which answers
// "pong"; the time to the answer is the round trip (two relays by the server).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "net/protocol/codec.h"

namespace ef::loadtest {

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
    // odd ones join it. `count` is even.
    LoadWorker(const std::string& host, std::uint16_t port, int firstPlayer, int count);
    ~LoadWorker();

    // Runs until `stop`; round trips are kept from `measureFrom` on.
    void run(const std::atomic<bool>& stop, const std::atomic<bool>& measure);

    WorkerCounters counters;
    std::vector<std::uint32_t> roundTripsUs;  // read after run() returns

private:
    struct Player;
    void handle(Player& p, const net::ServerMessage& m, Clock::time_point now, bool measure);
    void tick(Player& p, Clock::time_point now);
    void send(Player& p, const net::ClientMessage& m, std::uint8_t channel = net::kChannelReliable);

    ENetHost* host_ = nullptr;
    std::vector<Player> players_;
    net::Bytes scratch_, sealed_, opened_;
};

}  // namespace ef::loadtest
