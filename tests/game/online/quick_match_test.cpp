/*
 * Plays the quick-match path on one device against a bare peer, once with the device as master of
 * the room and once as second participant. Each test presses the real buttons, pumps frames until
 * scene and room agree, and compares the pointer to the local character before and after a scene
 * change, so a character that was destroyed and made again would show. The peer's record of
 * received creations gives the same check from the other side of the network.
 */
#include "game/online/controller_player.h"
#include "game/online/online_notice.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

class QuickMatchTest : public OnlineTest {
protected:
    // The instance handle is static and outlives a test. It is reset here, before the base
    // destructor destroys the runtime, so the next test starts with localPlayer() null.
    ~QuickMatchTest() override { controllerPlayer::LocalPlayerInstance.reset(); }

    bool shown(const std::string& name) {
        Object* o = runtime->find(name);
        return o && o->activeInHierarchy();
    }
    Object* localPlayer() { return controllerPlayer::LocalPlayerInstance.get(); }
    bool inScene(const char* scene) { return runtime->scenes().activeSceneName() == scene; }
    // Counts the creations this peer was told of for one participant number; more than one means a
    // character was created twice.
    int createdBy(const Peer& p, std::int32_t owner) {
        return static_cast<int>(std::count_if(p.rec.created.begin(), p.rec.created.end(),
                                              [&](const net::CreateInfo& c) { return c.owner == owner; }));
    }
};

// Coming from the lobby (connected with its version), the launcher connects again as "1",
// creates a room, plays "room1" alone and moves the room to "room2" and back as a second
// participant comes and goes, with one character throughout. The lobby's coordinator,
// kept across the loads, starts no handshake in these rooms.
TEST_F(QuickMatchTest, TheMasterMovesTheRoomWithOneCharacter) {
    load("Lobby");
    ASSERT_TRUE(pumpUntil([&] { return client().inLobby(); }));
    load("QuickMatch");
    frame();
    EXPECT_TRUE(shown("ControlPanel"));
    EXPECT_FALSE(shown("ProgressLabel"));

    click("btnQuickMatch");
    EXPECT_FALSE(shown("ControlPanel"));
    EXPECT_TRUE(shown("ProgressLabel"));
    ASSERT_TRUE(pumpUntil([&] { return inScene("room1"); }));
    EXPECT_EQ(client().gameVersion(), "1");
    EXPECT_TRUE(logs.contains("We load the 'Room for 1' "));
    ASSERT_TRUE(pumpUntil([&] { return localPlayer() != nullptr; }));
    // Kept as the reference for the whole test: the later comparisons with localPlayer() hold only
    // if the very same object survives the loads of "room2" and "room1".
    Object* character = localPlayer();
    EXPECT_EQ(character->name(), "QuickPlayer");
    EXPECT_TRUE(logs.contains("We are Instantiating LocalPlayer from room1"));

    // Connects with version "1", the one the launcher has just used, so that joinRandomRoom() can
    // find the device's room.
    Peer& other = peer("Other", "1");
    other.client.setAutomaticSceneSync(true);
    ASSERT_TRUE(other.client.joinRandomRoom());
    ASSERT_TRUE(pumpUntil([&] { return inScene("room2") && other.client.inRoom(); }));
    // The device being in "room2" does not yet mean the peer has heard of it, so the peer's own
    // scene record is awaited separately.
    ASSERT_TRUE(pumpUntil([&] { return !other.rec.scenes.empty() && other.rec.scenes.back() == net::SceneRef{"room2"}; }));
    frames(5);
    EXPECT_EQ(localPlayer(), character);
    EXPECT_TRUE(logs.contains("Room player count: 2"));
    ASSERT_TRUE(pumpUntil([&] { return createdBy(other, 1) == 1; }));
    EXPECT_EQ(other.rec.created.front().path, "QuickPlayer");
    EXPECT_EQ(other.rec.created.front().position, (net::Vec3{0, 5, 0}));
    EXPECT_EQ(callsNamed(other, "RPC_LoadGameOthers"), 0);
    EXPECT_FALSE(logs.contains("All players are in the game scene."));

    other.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return inScene("room1") && client().playerCount() == 1; }));
    frames(5);
    EXPECT_EQ(localPlayer(), character);
    EXPECT_EQ(service->notice()->shown(), "online.partnerLeft");
    settle();
    EXPECT_EQ(createdBy(other, 1), 1);
}

// A second participant follows the master's scene and creates its own character there.
TEST_F(QuickMatchTest, TheSecondParticipantGetsACharacterOfItsOwn) {
    Peer& host = peer("Host", "1");
    host.client.setAutomaticSceneSync(true);
    ASSERT_TRUE(host.client.createRoom("", {true, true, 2, {}}));
    ASSERT_TRUE(pumpUntil([&] { return host.client.inRoom(); }));
    host.client.loadScene(std::string("room1"));
    // Created before the device joins, so the device has to learn of this character on entering
    // the room; viewObject() below waits for that.
    const net::ViewId hostCharacter = host.client.instantiate("QuickPlayer", {3, 5, 0}, {}, 0);

    load("QuickMatch");
    frame();
    click("btnQuickMatch");
    ASSERT_TRUE(pumpUntil([&] { return inScene("room1") && localPlayer() != nullptr; }));
    // This line is logged when the device opens "room1" itself, as in the test above. Here it must
    // be absent, because the scene came from the host.
    EXPECT_FALSE(logs.contains("We load the 'Room for 1' "));
    EXPECT_TRUE(localPlayer()->getComponent<NetView>()->isMine());
    ASSERT_TRUE(pumpUntil([&] { return viewObject(hostCharacter) != nullptr; }));

    Object* character = localPlayer();
    host.client.loadScene(std::string("room2"));
    ASSERT_TRUE(pumpUntil([&] { return inScene("room2"); }));
    frames(5);
    EXPECT_EQ(localPlayer(), character);
    EXPECT_TRUE(viewObject(hostCharacter));  // kept across the load too
    // Read from the client rather than assumed, as the host records creations under this number.
    const std::int32_t me = client().localParticipant()->number;
    ASSERT_TRUE(pumpUntil([&] { return createdBy(host, me) == 1; }));
    // The wait above ends at the first creation; running on for 200 ms gives a duplicate time to
    // arrive before the count is checked again.
    settle();
    EXPECT_EQ(createdBy(host, me), 1);

    // Leaving the room loads the entry scene directly.
    click("btnLeave");
    ASSERT_TRUE(pumpUntil([&] { return runtime->scenes().activeSceneIndex() == 0; }));
}

}  // namespace
}  // namespace ef::game::test
