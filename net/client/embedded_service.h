#pragma once
// The default service of the game: connect to 127.0.0.1 on the service port,
// and when nothing answers there, serve in-process on that port and connect
// to that. Hosting for the LAN serves on every interface instead.
#include <chrono>
#include <memory>
#include <optional>

#include "net/client/client_types.h"
#include "net/server/server.h"

namespace ef::net {

struct EmbeddedOptions {
    std::uint16_t port = kDefaultPort;
    bool hostLan = false;  // serve on every interface, without probing first
    std::chrono::milliseconds probeTimeout{400};
    ServerConfig server;  // bind address and port are set from the fields above
};

class EmbeddedService {
public:
    EmbeddedService() = default;
    ~EmbeddedService();
    EmbeddedService(const EmbeddedService&) = delete;
    EmbeddedService& operator=(const EmbeddedService&) = delete;

    // The settings to connect with, starting the in-process server when
    // needed; nullopt when there is no service and none can be started.
    std::optional<ClientSettings> ensure(const EmbeddedOptions& options);
    bool hosting() const { return server_ && server_->running(); }
    Server* server() { return server_.get(); }
    void stop();

    // Whether an ENet service answers a connection at host:port in time.
    static bool probe(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout);

private:
    bool startServer(const EmbeddedOptions& options, const char* bindAddress);

    std::unique_ptr<Server> server_;
};

}  // namespace ef::net
