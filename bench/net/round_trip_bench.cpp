// Round trips through the room service on 127.0.0.1 over each transport, side by
// side in one run: a desktop client on ENet (sealed) and a browser-style client on
// WebSocket, each alone in a room, send a call to everyone in it (themselves
// included) and time its return.
//   round_trip_bench [ROUND_TRIPS]   (default 2000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "net/server/server.h"
#include "net/ws/ws_listener.h"
#include "tests/net/raw_client.h"
#include "tests/net/ws_client.h"

namespace {

using namespace ef::net;
using Clock = std::chrono::steady_clock;

void report(const char* transport, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    std::printf("%-10s round trips %zu: median %.0f us, p90 %.0f us, p99 %.0f us\n", transport, us.size(), at(0.5),
                at(0.9), at(0.99));
}

// Times `count` calls: `send` one, then `returned(n)` until the nth has come back.
std::vector<double> time(int count, const std::function<void()>& send, const std::function<bool(std::size_t)>& returned) {
    std::vector<double> us;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        send();
        if (!returned(static_cast<std::size_t>(i) + 1)) {
            std::fprintf(stderr, "call %d did not come back\n", i);
            std::exit(1);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return us;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const Logger quiet([](LogLevel, std::string_view) {}, LogLevel::Error);
    ServerConfig config;
    config.port = 0;
    config.statsInterval = std::chrono::seconds(0);
    config.log = [](LogLevel, std::string_view) {};
    // Back-to-back calls: far over a player's rate, which is not what is measured here.
    config.service.rates = {1e6, 1e6, 1e9, 1e9};
    WebSocketConfig ws;
    ws.port = 0;
    Server server(config, std::make_unique<WebSocketListener>(ws, quiet));
    if (!server.start()) return 1;

    testing_support::RawClient desktop(server.port());
    if (!desktop.join("Ana")) return 1;
    desktop.send(msg::CreateRoom{"enet", {}});
    if (!desktop.waitUntil([&] { return desktop.has<msg::RoomJoined>(); })) return 1;
    testing_support::WsClient page(server.listener()->port());
    if (!page.join("Bo")) return 1;
    page.send(msg::CreateRoom{"ws", {}});
    if (!page.waitUntil([&] { return page.has<msg::RoomJoined>(); })) return 1;

    const msg::CallRequest call{1, RpcTarget::All, 0, "ping", {}};
    std::vector<double> enet = time(
        count, [&] { desktop.send(call); },
        [&](std::size_t n) { return desktop.waitUntil([&] { return desktop.count<msg::CallEvent>() >= n; }); });
    std::vector<double> webSocket = time(
        count, [&] { page.send(call); },
        [&](std::size_t n) { return page.waitUntil([&] { return page.count<msg::CallEvent>() >= n; }); });
    report("ENet", enet);
    report("WebSocket", webSocket);
    server.stop();
    return 0;
}
