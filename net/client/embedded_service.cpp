/*
 * Finds or starts the service that the client connects to. ensure() reuses a server already
 * running here, else probes the loopback address and starts a server if nothing answers; for LAN
 * hosting it starts one straight away. If starting fails, a second probe decides between settings
 * and nullopt. probe() makes a real ENet connection on a temporary host and drops it again.
 */
#include "net/client/embedded_service.h"

#include "net/protocol/enet_support.h"

namespace ef::net {

EmbeddedService::~EmbeddedService() { stop(); }

void EmbeddedService::stop() {
    if (server_) server_->stop();
    server_.reset();
}

bool EmbeddedService::probe(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout) {
    ENetAddress address;
    if (!ensureEnetInitialized() || !resolveAddress(host, port, address)) return false;
    ENetHost* client = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!client) return false;
    bool answered = false;
    if (ENetPeer* peer = enet_host_connect(client, &address, kChannelCount, kProtocolVersion)) {
        auto until = std::chrono::steady_clock::now() + timeout;
        ENetEvent event;
        while (!answered && std::chrono::steady_clock::now() < until) {
            // Waits at most 10 ms a turn, so the deadline is checked often even when nothing
            // arrives.
            if (enet_host_service(client, &event, 10) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) answered = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
        if (answered) {
            // Tells the server that the probe is leaving, so that its peer slot need not wait for
            // a timeout.
            enet_peer_disconnect_now(peer, 0);
            enet_host_flush(client);
        } else {
            enet_peer_reset(peer);
        }
    }
    enet_host_destroy(client);
    return answered;
}

bool EmbeddedService::startServer(const EmbeddedOptions& options, const char* bindAddress) {
    ServerConfig config = options.server;
    config.bindAddress = bindAddress;
    config.port = options.port;
    auto server = std::make_unique<Server>(std::move(config));
    if (!server->start()) return false;
    // Kept only once it has started; a failed server is destroyed here and server_ stays as it
    // was.
    server_ = std::move(server);
    return true;
}

std::optional<ClientSettings> EmbeddedService::ensure(const EmbeddedOptions& options) {
    ClientSettings settings;
    settings.host = "127.0.0.1";
    settings.port = options.port;
    if (!options.server.service.appId.empty()) settings.appId = options.server.service.appId;
    if (hosting()) return settings;
    if (options.hostLan) {
        // Listens on every interface, while the returned settings still point this device at
        // loopback.
        if (startServer(options, "0.0.0.0")) return settings;
    } else {
        if (probe(settings.host, options.port, options.probeTimeout)) return settings;
        if (startServer(options, "127.0.0.1")) return settings;
    }
    // The port is taken: another process may have started a service meanwhile.
    if (probe(settings.host, options.port, options.probeTimeout * 2)) return settings;
    return std::nullopt;
}

}  // namespace ef::net
