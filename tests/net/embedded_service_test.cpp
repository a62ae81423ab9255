/*
 * Checks that a game can host the service in its own process or use one that already answers on
 * the port. Two EmbeddedService objects stand for two games: the first finds nothing and hosts,
 * the second finds the first. A real client then connects with the settings the second one
 * returned, and the first one's server has to count it.
 */
#include "net/client/embedded_service.h"

#include "tests/net/client_fixture.h"

namespace ef::net {
namespace {

using testing_support::quiet;

// A port that was free a moment ago.
std::uint16_t freePort() {
    ServerConfig config;
    config.port = 0;
    config.log = quiet;
    Server probe(config);
    EXPECT_TRUE(probe.start());
    // Port 0 leaves the choice to the system, so the number is read while the probe server still
    // runs.
    std::uint16_t port = probe.port();
    probe.stop();
    return port;
}

TEST(EmbeddedService, StartsInProcessWhenNothingAnswersAndReusesWhatDoes) {
    EmbeddedOptions options;
    options.port = freePort();
    options.probeTimeout = std::chrono::milliseconds(200);
    options.server.log = quiet;
    options.server.statsInterval = std::chrono::seconds(0);

    // Has to stay in scope to the end: it holds the server that `second` and the client use.
    EmbeddedService first;
    auto settings = first.ensure(options);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(first.hosting());
    EXPECT_EQ(settings->host, "127.0.0.1");
    EXPECT_EQ(settings->port, options.port);

    EmbeddedService second;  // another game on the same machine finds the first one's service
    auto again = second.ensure(options);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(second.hosting());

    Client client;
    client.setLogSink(quiet);
    testing_support::Recorder rec;
    client.addListener(&rec);
    ASSERT_TRUE(client.connect(*again, "1"));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!client.isConnected() && std::chrono::steady_clock::now() < until) {
        // The connection advances only when service() is called, so the loop keeps calling it, for
        // five seconds at most.
        client.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(client.isConnected());
    // Exactly one: the check made by `second` is not left counted as a client.
    EXPECT_EQ(first.server()->stats().clients, 1u);
}

TEST(EmbeddedService, ProbeFindsNothingOnAFreePort) {
    EXPECT_FALSE(EmbeddedService::probe("127.0.0.1", freePort(), std::chrono::milliseconds(100)));
}

TEST(ClientSettings, AddressesParse) {
    ClientSettings s;
    EXPECT_TRUE(ClientSettings::parseAddress("10.1.2.3:4000", s));
    EXPECT_EQ(s.host, "10.1.2.3");
    EXPECT_EQ(s.port, 4000);
    // `s` is reused on purpose: an address without a host changes the port and keeps the host
    // parsed before.
    EXPECT_TRUE(ClientSettings::parseAddress(":5000", s));
    EXPECT_EQ(s.host, "10.1.2.3");
    EXPECT_EQ(s.port, 5000);
    EXPECT_TRUE(ClientSettings::parseAddress("game.example", s));
    EXPECT_EQ(s.host, "game.example");
    // A missing port, zero, one more than 16 bits can hold, and digits followed by a letter.
    for (const char* bad : {"h:", "h:0", "h:65536", "h:12a"}) EXPECT_FALSE(ClientSettings::parseAddress(bad, s)) << bad;
}

}  // namespace
}  // namespace ef::net
