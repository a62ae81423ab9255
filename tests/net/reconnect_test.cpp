// A client whose link to the room service is cut mid-match (a relay between
// them drops every datagram): within the seat's keep time it resumes the same
// seat, with its number, properties and objects, and the others see it away
// and back; after the keep time the seat is released and the others are told.
#include <cstdio>

#include "tests/net/client_fixture.h"
#include "tests/net/udp_relay.h"

namespace ef::net {
namespace {

using namespace testing_support;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kLinkTimeoutMs = 1000;  // both sides: a silent link is lost after this

class ReconnectTest : public ClientFixture {
protected:
    void configure(ServerConfig& config) override {
        config.peerTimeoutMs = kLinkTimeoutMs;
        config.service.seatKeep = seatKeep;
    }
    // `a` reaches the service through the relay, `b` directly; both in room "r", `a` with an object.
    void meet() {
        relay = std::make_unique<UdpRelay>(server->port());
        ClientSettings viaRelay = settings;
        viaRelay.port = relay->port();
        viaRelay.timeoutMs = kLinkTimeoutMs;
        a.client.setNickname("a");
        ASSERT_TRUE(a.client.connect(viaRelay, "1"));
        ASSERT_TRUE(pump([&] { return a.rec.has("lobby"); }));
        connect(b, "b");
        createRoom(a, "r", 3);
        joinRoom(b, "r");
        ASSERT_TRUE(a.client.setLocalProperties({{"colour", std::string("red")}}));
        view = a.client.instantiate("QuickPlayer", {1, 2, 0}, {}, 0);
        ASSERT_TRUE(pump([&] { return b.rec.created.size() == 1 && b.client.participant(1)->properties.count("colour"); }));
    }
    // Cuts the link for `time`, servicing both clients meanwhile.
    void cut(milliseconds time) {
        relay->setDown(true);
        pump([] { return false; }, time);
        relay->setDown(false);
    }

    Clock::duration seatKeep = std::chrono::seconds(20);
    Peer& a = peer();
    Peer& b = peer();
    std::unique_ptr<UdpRelay> relay;
    ViewId view = 0;
};

TEST_F(ReconnectTest, AFiveSecondDropResumesTheSameSeat) {
    ASSERT_NO_FATAL_FAILURE(meet());
    const auto cutAt = Clock::now();
    relay->setDown(true);
    // While `a` is away its seat, nickname included, stays taken.
    ASSERT_TRUE(pump([&] { return b.rec.has("away 1"); }));
    Peer& late = peer();
    connect(late, "a");
    ASSERT_TRUE(late.client.joinRoom("r"));
    ASSERT_TRUE(pump([&] { return late.rec.has("join failed name taken"); }));
    pump([] { return false; }, milliseconds(5000) - std::chrono::duration_cast<milliseconds>(Clock::now() - cutAt));
    relay->setDown(false);
    EXPECT_TRUE(a.rec.has("reconnecting"));
    EXPECT_TRUE(a.client.inRoom());  // the room stays as it was meanwhile
    EXPECT_TRUE(b.rec.has("away 1"));
    EXPECT_TRUE(b.client.participant(1)->away);
    const auto mended = Clock::now();
    ASSERT_TRUE(pump([&] { return a.rec.has("reconnected") && b.rec.has("back 1"); }, milliseconds(5000)));
    std::printf("resumed %.0f ms after the link came back\n",
                std::chrono::duration<double, std::milli>(Clock::now() - mended).count());

    // The same participant, master role, properties and object, on both sides.
    EXPECT_EQ(a.client.localParticipant()->number, 1);
    EXPECT_TRUE(a.client.isMaster());
    EXPECT_EQ(a.client.playerCount(), 2);
    EXPECT_TRUE(a.client.isMine(view));
    EXPECT_EQ(b.client.ownerOf(view), 1);
    EXPECT_FALSE(b.client.participant(1)->away);
    EXPECT_EQ(b.client.participant(1)->properties.at("colour"), Value(std::string("red")));
    EXPECT_TRUE(b.rec.destroyed.empty());
    EXPECT_FALSE(b.rec.has("left 1"));
    // And the match goes on: a call crosses.
    ASSERT_TRUE(a.client.call(view, "ping", RpcTarget::Others));
    ASSERT_TRUE(pump([&] { return !b.rec.calls.empty(); }));
}

class SeatReleaseTest : public ReconnectTest {
protected:
    SeatReleaseTest() { seatKeep = std::chrono::seconds(2); }
};

TEST_F(SeatReleaseTest, ADropLongerThanTheSeatsKeepReleasesIt) {
    ASSERT_NO_FATAL_FAILURE(meet());
    cut(milliseconds(kLinkTimeoutMs) + std::chrono::duration_cast<milliseconds>(seatKeep) + milliseconds(1000));
    // The others were told: the object went, then the participant (a loaded machine may take a moment longer).
    EXPECT_TRUE(b.rec.has("away 1"));
    EXPECT_TRUE(pump([&] { return b.rec.has("left 1"); }, milliseconds(5000)));
    EXPECT_EQ(b.rec.destroyed, std::vector<ViewId>{view});
    EXPECT_TRUE(b.rec.has("master 2"));
    // The device that was cut off gave up once the keep time was over, and left the room.
    ASSERT_TRUE(pump([&] { return a.rec.has("disconnected timeout"); }, milliseconds(5000)));
    EXPECT_FALSE(a.client.inRoom());
    EXPECT_TRUE(a.rec.has("left room"));
    EXPECT_FALSE(a.rec.has("reconnected"));
}

}  // namespace
}  // namespace ef::net
