/*
 * Checks what the online notice shows when a match ends early, and where the player goes from
 * there. The constructor brings this device and one peer into a two-player room and loads "room2".
 * Each test then breaks that match up, by the peer leaving or by the server stopping, and pumps
 * frames until the notice text and the active scene are the expected ones.
 */
#include "game/online/online_notice.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

// This device is the master of a lobby-path room with one peer, in the match scene.
class NoticeTest : public OnlineTest {
protected:
    NoticeTest() : other(peer("Other")) {
        EXPECT_TRUE(service->connect("0.0.0"));
        EXPECT_TRUE(pumpUntil([&] { return client().inLobby(); }));
        EXPECT_TRUE(client().createRoom("Arena", {true, true, 2, {}}));
        EXPECT_TRUE(pumpUntil([&] { return client().inRoom(); }));
        EXPECT_TRUE(other.client.joinRoom("Arena"));
        EXPECT_TRUE(pumpUntil([&] { return other.client.inRoom() && client().playerCount() == 2; }));
        load("room2");
        frame();
    }
    // Empty while the service has no notice, so it can be polled at any time; box() needs the
    // notice to exist.
    std::string shown() { return service->notice() ? service->notice()->shown() : ""; }
    Object& box() { return service->notice()->transform().child(0)->object(); }
    bool inScene(const char* name) { return runtime->scenes().activeSceneName() == name; }

    Peer& other;
};

TEST_F(NoticeTest, APartnerWhoLeavesTheMatchSendsThePlayerBackToTheLobbyOnATap) {
    other.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return shown() == "online.partnerLeft"; }));
    EXPECT_TRUE(box().activeInHierarchy());
    EXPECT_TRUE(inScene("room2"));
    runtime->system<UiSystem>()->clickObject(box(), kPointer);
    ASSERT_TRUE(pumpUntil([&] { return inScene("Lobby") && client().inLobby(); }));
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(box().activeInHierarchy());
}

TEST_F(NoticeTest, AStoppedServerIsNamedAndThePlayerReturnsToTheMenuAfterAMoment) {
    server->stop();
    ASSERT_TRUE(pumpUntil([&] { return shown() == "online.serverStopped"; }));
    // Stops ten frames, about 0.17 s of game time, short of the limit, so the match scene must
    // still be active.
    frames(static_cast<int>(OnlineNotice::kShowSeconds * 60) - 10);  // frames of 1/60 s
    EXPECT_TRUE(inScene("room2"));
    ASSERT_TRUE(pumpUntil([&] { return inScene("MainMenu"); }));
    EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace ef::game::test
