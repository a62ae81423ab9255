#pragma once
// The room service's WebSocket listener, where browsers connect: one binary
// message per protocol message, its first byte the channel; the server closes
// with code 4000 + ErrorCode. wss with a certificate and key; plain ws only on
// loopback unless allowed. Runs libwebsockets on a thread of its own.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/protocol/limits.h"
#include "net/protocol/log.h"
#include "net/server/listener.h"

struct lws;
struct lws_context;

namespace ef::net {

struct WebSocketConfig {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = kDefaultWebSocketPort;  // 0: a free port
    std::string certFile, keyFile;               // both set: wss
    bool allowPlainRemote = false;               // plain ws on an address other than loopback
    // What waits for a slow connection: state messages beyond this many are
    // dropped oldest first; past this many bytes of reliable ones it is closed.
    std::size_t maxQueuedStates = 32;
    std::size_t maxQueuedBytes = 4 << 20;
    int pingSeconds = 2;  // a connection silent this long is pinged
};

class WebSocketListener final : public Listener {
public:
    static constexpr std::uint16_t kCloseCodeBase = 4000;

    WebSocketListener(WebSocketConfig config, const Logger& log);
    ~WebSocketListener() override;

    bool open() override;
    std::uint16_t port() const override { return port_; }
    void start() override;
    void stop(int graceMs) override;
    bool secure() const { return !config_.certFile.empty(); }

    void take(std::vector<ListenerEvent>& out) override;
    void send(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> bytes) override;
    void close(ClientId client, ErrorCode code) override;
    void flush() override;
    std::size_t clientCount() const override { return clients_.load(std::memory_order_relaxed); }
    int readyFd() const override { return ready_; }

    // libwebsockets' callback, on the listener's thread.
    int serve(lws* wsi, int reason, void* in, std::size_t len);

private:
    // What waits to go out to one connection; guarded by mutex_.
    struct Outgoing {
        std::deque<Bytes> reliable, states;  // each with the write headroom before it
        std::size_t reliableBytes = 0;
        bool closing = false;
        ErrorCode code = ErrorCode::None;
    };
    // One connection, on the listener's thread only.
    struct Session {
        ClientId id = 0;
        Bytes message;  // the fragments of the message being received
        bool peerClosed = false;
        bool serverClosed = false;
    };

    int writeNext(lws* wsi, Session& s);
    int refuse(lws* wsi, Session& s, ErrorCode code);
    void push(ListenerEvent event);
    void signalReady();

    WebSocketConfig config_;
    const Logger& log_;
    int ready_ = -1;  // eventfd: readable while incoming_ holds events
    lws_context* context_ = nullptr;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> clients_{0};
    ClientId nextId_ = kFirstClientId;
    std::unordered_map<ClientId, lws*> sockets_;  // listener's thread only

    std::mutex mutex_;
    std::vector<ListenerEvent> incoming_;
    std::unordered_map<ClientId, Outgoing> outgoing_;
    std::unordered_set<ClientId> pending_;  // queued output since the listener last looked
    bool wake_ = false;
};

}  // namespace ef::net
