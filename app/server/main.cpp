// emberfrost-server: the room service on ENet, and on WebSocket for browsers.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>

#include "app/server/journal_log.h"
#include "app/version_flag.h"
#include "net/redis/redis_directory.h"
#include "net/server/server.h"
#include "net/ws/ws_listener.h"

namespace {

// The message is passed as an argument, not as the format string, so braces in it are printed as
// they are.
void logToSpdlog(ef::net::LogLevel level, std::string_view message) {
    switch (level) {
        case ef::net::LogLevel::Error: spdlog::error("{}", message); break;
        case ef::net::LogLevel::Info: spdlog::info("{}", message); break;
        case ef::net::LogLevel::Debug: spdlog::debug("{}", message); break;
    }
}

// Splits at the last colon, so a host containing colons keeps them. The host only has to be
// non-empty; "a:65535" passes, while ":80", "a:" and "a:65536" fail.
bool validHostAndPort(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || text.size() > ef::net::kMaxAddressBytes) return false;
    const std::string port = text.substr(colon + 1);
    // At most five digits reach stoi, so the value is 99999 at worst and the conversion cannot
    // throw.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::stoi(port);
    return value >= 1 && value <= 65535;
}

}  // namespace

// Exits with 2 for a malformed cluster URL or public address, 1 when the server cannot start and 0
// after a signal; the command line parser picks its own code for the arguments it rejects.
int main(int argc, char** argv) {
    ef::net::ServerConfig config;
    std::string logLevel = "info";
    int statsSeconds = 10;
    CLI::App app{"Ember & Frost room service"};
    ef::app::addVersionFlag(app, "emberfrost-server");
    app.add_option("--port", config.port, "UDP port (0: any free port)");
    app.add_option("--bind", config.bindAddress, "address to serve on (0.0.0.0: every interface)");
    app.add_option("--app-id", config.service.appId, "application id clients must send (empty: any)");
    app.add_option("--max-clients", config.maxClients, "most connections at once")->check(CLI::Range(1, 4000));
    app.add_option("--max-rooms", config.service.maxRoomsPerPartition, "most rooms per application and game version");
    app.add_option("--max-per-address", config.service.maxConnectionsPerAddress,
                   "most connections from one address at once")
        ->check(CLI::Range(1, 4000));
    // The durations pass through doubles so that options accept fractions of a second. Starting
    // from the configured values keeps those defaults when an option is absent; the results are
    // written back after parsing.
    double helloSeconds = std::chrono::duration<double>(config.service.helloTimeout).count();
    double backoffSeconds = std::chrono::duration<double>(config.service.rateLimitBackoff).count();
    app.add_option("--hello-timeout", helloSeconds, "seconds a connection has to say hello")
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--rate-backoff", backoffSeconds, "seconds a rate-limited address is refused")
        ->check(CLI::Range(0.0, 3600.0));
    ef::net::WebSocketConfig ws;
    // -1 stands for "not given". The range check refuses it on the command line, so it cannot be
    // confused with 0, which asks for any free port.
    int wsPort = -1;
    bool wsDefault = false;
    app.add_option("--ws-port", wsPort, "WebSocket port for browsers (0: any free port; default: none)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--ws", wsDefault, "serve WebSocket on its default port, " + std::to_string(ef::net::kDefaultWebSocketPort));
    app.add_option("--ws-bind", ws.bindAddress, "address the WebSocket listener serves on");
    app.add_option("--ws-cert", ws.certFile, "certificate (PEM) for wss");
    app.add_option("--ws-key", ws.keyFile, "private key (PEM) for wss");
    app.add_flag("--ws-allow-plain", ws.allowPlainRemote, "serve plain ws on an address other than loopback");
    std::string clusterUrl;
    ef::net::ClusterConfig cluster;
    double ttlSeconds = std::chrono::duration<double>(cluster.ttl).count();
    double seatSeconds = std::chrono::duration<double>(cluster.seatTtl).count();
    auto* clusterOption = app.add_option("--cluster", clusterUrl,
                                         "share one room directory in Redis with other server processes: redis://HOST:PORT");
    app.add_option("--public-address", cluster.publicAddress, "HOST:PORT clients reach this process at (with --cluster)")
        ->needs(clusterOption);
    // Together with the option above, this makes the two require each other. It has to come after
    // --public-address is registered, because get_option throws for an unknown name.
    clusterOption->needs(app.get_option("--public-address"));
    app.add_option("--cluster-ttl", ttlSeconds, "seconds a stopped process's rooms stay in the directory")
        ->check(CLI::Range(0.3, 600.0))
        ->needs(clusterOption);
    app.add_option("--seat-ttl", seatSeconds, "seconds a client sent to another process has to claim its seat")
        ->check(CLI::Range(0.1, 60.0))
        ->needs(clusterOption);
    app.add_option("--log-level", logLevel, "error, info or debug")
        ->check(CLI::IsMember({"error", "info", "debug"}));
    app.add_option("--stats-interval", statsSeconds, "seconds between load lines (0: none)")->check(CLI::NonNegativeNumber);
    // The macro returns from main on a parse error, and also after --help or --version, so nothing
    // below runs in those cases.
    CLI11_PARSE(app, argc, argv);
    ef::net::RedisAddress redis;
    // An empty URL means no cluster, here and in each later test of it.
    if (!clusterUrl.empty() && !ef::net::RedisAddress::parse(clusterUrl, redis)) {
        spdlog::error("--cluster {}: expected redis://HOST:PORT", clusterUrl);
        return 2;
    }
    if (!clusterUrl.empty() && !validHostAndPort(cluster.publicAddress)) {
        spdlog::error("--public-address {}: expected HOST:PORT", cluster.publicAddress);
        return 2;
    }
    // Switched before the first info line so that the version line already has the journal's form;
    // the argument errors above keep spdlog's usual format.
    if (ef::app::stdoutIsJournal()) ef::app::useJournalLines();
    spdlog::info("emberfrost-server {}", ef::build::kVersion);

    // The option check has already limited the text to the three known names. The level is applied
    // after the version line, so that line appears even with --log-level error.
    ef::net::parseLogLevel(logLevel, config.logLevel);
    spdlog::set_level(config.logLevel == ef::net::LogLevel::Debug   ? spdlog::level::debug
                      : config.logLevel == ef::net::LogLevel::Error ? spdlog::level::err
                                                                    : spdlog::level::info);
    config.log = logToSpdlog;
    config.statsInterval = std::chrono::seconds(statsSeconds);
    using Duration = std::chrono::steady_clock::duration;
    // The cast drops what is finer than the clock's tick; the range checks above bound the values.
    config.service.helloTimeout = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(helloSeconds));
    config.service.rateLimitBackoff = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(backoffSeconds));

    // Wait for SIGINT or SIGTERM on this thread; the service runs on its own.
    sigset_t signals;
    // Blocked before the listener, cluster and server are built, since new threads inherit the
    // mask. A thread with these signals unblocked could receive one and end the process by the
    // default action, bypassing the orderly stop. A signal that arrives during start-up stays
    // pending until sigwait takes it.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const ef::net::Logger serverLog(config.log, config.logLevel);
    std::unique_ptr<ef::net::Listener> listener;
    // An explicit --ws-port wins over --ws, even when it is 0. With neither, the port stays
    // negative and the server gets a null listener.
    if (wsDefault && wsPort < 0) wsPort = ef::net::kDefaultWebSocketPort;
    if (wsPort >= 0) {
        ws.port = static_cast<std::uint16_t>(wsPort);
        listener = std::make_unique<ef::net::WebSocketListener>(ws, serverLog);
    }
    if (!clusterUrl.empty()) {
        using Ms = std::chrono::milliseconds;
        cluster.ttl = std::chrono::duration_cast<Ms>(std::chrono::duration<double>(ttlSeconds));
        cluster.seatTtl = std::chrono::duration_cast<Ms>(std::chrono::duration<double>(seatSeconds));
        // Caps the refresh interval at a quarter of the lifetime, so entries can be renewed
        // several times before they expire. A --cluster-ttl of 0.3 is 300 ms and allows at most 75
        // ms between refreshes.
        cluster.refresh = std::min(cluster.refresh, cluster.ttl / 4);
        config.cluster = std::make_shared<ef::net::Cluster>(
            cluster, std::make_unique<ef::net::RedisDirectory>(redis), serverLog);
        spdlog::info("room directory at {}", clusterUrl);
    }
    ef::net::Server server(config, std::move(listener));
    if (!server.start()) return 1;
    int received = 0;
    // Sleeps until one of the two blocked signals is pending and takes it synchronously, so
    // logging and stopping run as ordinary code on this thread, not inside a signal handler.
    sigwait(&signals, &received);
    spdlog::info("signal {}: stopping", received);
    server.stop();
    return 0;
}
