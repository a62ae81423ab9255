#pragma once
// The client's ENet connection, serviced on a thread of its own so that it
// keeps answering while the game is busy (loading a scene). The main thread
// hands it messages and collects what arrived.
// In a browser it is a WebSocket instead, served by the page's event loop: one
// binary message per protocol message, its first byte the channel; a close code
// from 4000 up carries the server's ErrorCode (code - 4000).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/log.h"

namespace ef::net {

struct TransportEvent {
    enum class Kind { Connected, Received, Disconnected } kind;
    std::uint8_t channel = 0;
    Bytes bytes;
    std::uint32_t code = 0;  // Disconnected: the server's ErrorCode, 0 when none
};

class ClientTransport {
public:
    explicit ClientTransport(const Logger& log);
    ~ClientTransport();
    ClientTransport(const ClientTransport&) = delete;
    ClientTransport& operator=(const ClientTransport&) = delete;

    // Resolves the address and starts connecting; false when it cannot.
    bool start(const std::string& host, std::uint16_t port, int timeoutMs);
    // Queues messages; the network thread sends them on its next turn.
    void send(std::vector<std::pair<std::uint8_t, Bytes>>& messages);
    // Asks for a graceful disconnect once the messages queued so far are
    // delivered (or a second has passed); a Disconnected event follows.
    void disconnect();
    // Moves the events that arrived since the last call into `out`.
    void poll(std::vector<TransportEvent>& out);
    int roundTripMs() const { return rtt_.load(std::memory_order_relaxed); }

#ifdef __EMSCRIPTEN__
    static constexpr int kCloseCodeBase = 4000;
#endif

private:
    void run();
    void push(TransportEvent event);

    const Logger& log_;
#ifdef __EMSCRIPTEN__
    void finish(std::uint32_t code);
    int socket_ = 0;  // EMSCRIPTEN_WEBSOCKET_T
    bool open_ = false;
    bool finished_ = false;  // the Disconnected event was pushed
    std::chrono::steady_clock::time_point openBy_;
#endif
    void* host_ = nullptr;  // ENetHost
    void* peer_ = nullptr;  // ENetPeer
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> disconnectRequested_{false};
    std::atomic<int> rtt_{0};
    std::mutex mutex_;
    std::vector<std::pair<std::uint8_t, Bytes>> outgoing_;
    std::vector<TransportEvent> incoming_;
};

}  // namespace ef::net
