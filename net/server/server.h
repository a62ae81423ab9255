#pragma once
// The room service on ENet: the standalone server's core, and the in-process
// service the game can start on a thread of its own.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "net/protocol/log.h"
#include "net/server/cluster.h"
#include "net/server/listener.h"
#include "net/server/room_service.h"

namespace ef::net {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";  // "0.0.0.0": every interface
    std::uint16_t port = kDefaultPort;      // 0: a free port, see Server::port()
    std::size_t maxClients = 1024;
    int peerTimeoutMs = kLinkTimeoutMs;  // a silent connection is lost after this
    // Socket buffers; the kernel caps them at net.core.rmem_max / wmem_max. Small
    // buffers drop datagrams whenever the loop pauses under load.
    int socketBufferBytes = 4 << 20;
    ServiceConfig service;
    LogSink log;  // empty: stderr
    LogLevel logLevel = LogLevel::Info;
    std::chrono::seconds statsInterval{10};  // 0: no periodic line
    // The room directory shared with other processes, started and stopped with
    // the server; null: this process serves alone.
    std::shared_ptr<Cluster> cluster;
};

struct ServerStats {
    std::size_t clients = 0;
    std::size_t rooms = 0;
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;
    std::uint64_t unauthentic = 0;  // datagrams dropped because they did not open
};

class EnetHostLoop;

class Server {
public:
    // `listener`: a second transport (WebSocket) served by the same rooms.
    explicit Server(ServerConfig config, std::unique_ptr<Listener> listener = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot
    // be bound (taken, or not an address of this machine).
    bool start();
    // Closes every connection with a reason and joins the thread.
    void stop();
    bool running() const { return thread_.joinable(); }
    std::uint16_t port() const;  // the bound port once started
    Listener* listener() const { return listener_.get(); }
    ServerStats stats() const;

private:
    ServerConfig config_;
    Logger log_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<EnetHostLoop> loop_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ef::net
