#include "engine/physics/trigger_volume3d.h"
#include "game/online/current_room_canvas.h"
#include "game/online/player_management.h"
#include "game/online/player_movement.h"
#include "game/online/player_network.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

constexpr net::ViewId kCoordinator = 1;  // the lobby scene's PlayerNetwork view

class MatchTest : public OnlineTest {
protected:
    // This device creates the room "Arena" through the lobby and `other` joins it.
    Peer& roomWithPeer() {
        load("Lobby");
        EXPECT_TRUE(pumpUntil([&] { return logs.contains("Joined lobby."); }));
        type("RoomNameField", "Arena");
        click("btnCreateRoom");
        EXPECT_TRUE(pumpUntil([&] { return client().inRoom(); }));
        Peer& other = peer("Other");
        EXPECT_TRUE(other.client.joinRoom("Arena"));
        EXPECT_TRUE(pumpUntil([&] { return other.client.inRoom() && client().playerCount() == 2; }));
        return other;
    }
    // The peer answers the master as a device whose match scene has loaded.
    void reportLoaded(Peer& other, std::int32_t named) {
        other.client.call(kCoordinator, "RPC_LoadedGameScene", net::RpcTarget::Master, {net::ParticipantRef{named}});
    }
    std::int32_t me() { return client().localParticipant()->number; }
    std::int32_t numberOf(Peer& p) { return p.client.localParticipant()->number; }
    PlayerMovement* myCharacter() { return PlayerNetwork::Instance->CurrentPlayer.get(); }
    static Vec3 startPoint(int k) { return k == 0 ? Vec3{-4, 1, 0} : Vec3{4, 1, 0}; }
};

struct Colour {
    const char* button;
    const char* masterTemplate;
    int masterStart;
    const char* otherTemplate;
    int otherStart;
};

class MatchStartTest : public MatchTest, public ::testing::WithParamInterface<Colour> {};

// The handshake end to end: the master loads "room2" and counts itself, the other device is
// told to load and reports back, then every device creates its own character at its start point.
TEST_P(MatchStartTest, EveryDeviceCreatesItsCharacterAtItsStartPoint) {
    const Colour colour = GetParam();
    Peer& other = roomWithPeer();
    click(colour.button);
    click("btnStartSync");
    ASSERT_TRUE(pumpUntil([&] { return runtime->scenes().activeSceneName() == "room2"; }));
    EXPECT_TRUE(client().room()->open && client().room()->visible);

    const auto loadOthers = awaitCall(other, "RPC_LoadGameOthers");
    ASSERT_TRUE(loadOthers);
    EXPECT_EQ(loadOthers->sender, me());
    EXPECT_EQ(PlayerNetwork::Instance->PlayersInGame, 1);
    EXPECT_FALSE(logs.contains("All players are in the game scene."));
    EXPECT_EQ(net::valueOr<bool>(other.client.room()->properties.at("red"), true), colour.masterStart == 0);

    reportLoaded(other, numberOf(other));
    ASSERT_TRUE(awaitCall(other, "RPC_CreatePlayer"));
    EXPECT_TRUE(logs.contains("All players are in the game scene."));
    ASSERT_TRUE(pumpUntil([&] { return !other.rec.created.empty(); }));
    const net::CreateInfo& created = other.rec.created.front();
    EXPECT_EQ(created.path, std::string("Prefabs/") + colour.masterTemplate);
    EXPECT_EQ(created.owner, me());
    EXPECT_EQ(created.position, (net::Vec3{startPoint(colour.masterStart).x, startPoint(colour.masterStart).y, 0}));
    ASSERT_TRUE(myCharacter());
    EXPECT_EQ(myCharacter()->object().name(), colour.masterTemplate);

    // The other device's character shows up here and follows its owner.
    const Vec3 start = startPoint(colour.otherStart);
    const net::ViewId theirs = other.client.instantiate(std::string("Prefabs/") + colour.otherTemplate,
                                                        {start.x, start.y, 0}, {}, 0);
    other.client.observe(theirs);
    other.rec.writer = [](net::ViewId, net::StateStream& s) {
        s.write(net::Vec3{2.5f, 1, 0});
        s.write(net::Quat{});
    };
    ASSERT_TRUE(pumpUntil([&] { return viewObject(theirs) && viewObject(theirs)->transform().position().x < 2.6f; }));
    EXPECT_EQ(viewObject(theirs)->name(), colour.otherTemplate);
    EXPECT_EQ(viewObject(theirs)->getComponent<NetView>()->owner(), numberOf(other));
}

INSTANTIATE_TEST_SUITE_P(Colours, MatchStartTest,
                         ::testing::Values(Colour{"btnRed", "PlayerRBoy", 0, "PlayerBGirl", 1},
                                           Colour{"btnBlue", "PlayerBGirl", 1, "PlayerRBoy", 0}),
                         [](const auto& info) { return std::string(info.param.button).substr(3); });

TEST_F(MatchTest, RoomButtonsActOnlyOnTheMaster) {
    load("Lobby");
    ASSERT_TRUE(pumpUntil([&] { return client().inLobby(); }));
    Peer& host = peer("Host");
    ASSERT_TRUE(host.client.createRoom("Theirs", {true, true, 2, {}}));
    ASSERT_TRUE(pumpUntil([&] { return host.client.inRoom(); }));
    ASSERT_TRUE(client().joinRoom("Theirs"));
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    // They show as disabled here, and a click on them does nothing.
    for (const char* button : {"btnRed", "btnBlue", "btnRoomState", "btnStartSync", "btnStartDelayed"})
        EXPECT_FALSE(object(button).getComponent<UiButton>()->interactable()) << button;
    EXPECT_TRUE(object("btnLeaveRoom").getComponent<UiButton>()->interactable());
    for (const char* button : {"btnBlue", "btnRoomState", "btnStartSync", "btnStartDelayed"}) click(button);
    settle();
    EXPECT_EQ(runtime->scenes().activeSceneName(), "Lobby");
    EXPECT_TRUE(object("RoomPanel").getComponent<CurrentRoomCanvas>()->red);
    EXPECT_TRUE(host.client.room()->open && host.client.room()->visible);
    EXPECT_FALSE(host.client.room()->properties.count("red"));
}

TEST_F(MatchTest, TheMasterOpensClosesAndStartsTheRoom) {
    Peer& other = roomWithPeer();
    click("btnRoomState");
    ASSERT_TRUE(pumpUntil([&] { return !other.client.room()->open && !other.client.room()->visible; }));
    click("btnRoomState");
    ASSERT_TRUE(pumpUntil([&] { return other.client.room()->open && other.client.room()->visible; }));

    // The delayed start closes and hides the room before the match scene loads.
    click("btnStartDelayed");
    ASSERT_TRUE(pumpUntil([&] { return runtime->scenes().activeSceneName() == "room2"; }));
    ASSERT_TRUE(pumpUntil([&] { return !other.client.room()->open && !other.client.room()->visible; }));
}

TEST_F(MatchTest, CallsFromTheWrongSenderAreRefused) {
    Peer& other = roomWithPeer();
    click("btnStartSync");
    ASSERT_TRUE(awaitCall(other, "RPC_LoadGameOthers"));

    // A report naming someone else counts nobody.
    reportLoaded(other, me());
    ASSERT_TRUE(pumpUntil([&] { return logs.count("RPC_LoadedGameScene from participant 2 names participant 1: refused") == 1; }));
    EXPECT_EQ(PlayerNetwork::Instance->PlayersInGame, 1);

    // Calls only the master may send.
    for (const char* method : {"RPC_CreatePlayer", "RPC_LoadGameOthers"}) {
        other.client.call(kCoordinator, method, net::RpcTarget::All);
        const std::string line = std::string(method) + " from participant 2, who is not the room's master: ignored";
        ASSERT_TRUE(pumpUntil([&] { return logs.contains(line); })) << method;
    }
    other.client.callParticipant(kCoordinator, "RPC_NewHealth", me(), {0});
    ASSERT_TRUE(pumpUntil([&] { return logs.contains("RPC_NewHealth from participant 2, who is not the room's master: ignored"); }));
    EXPECT_FALSE(myCharacter());
    EXPECT_EQ(runtime->scenes().activeSceneName(), "room2");

    // The real report starts the match; a jump on this device's character from someone else is refused.
    reportLoaded(other, numberOf(other));
    ASSERT_TRUE(pumpUntil([&] { return myCharacter() != nullptr; }));
    other.client.call(myCharacter()->networkView()->id(), "dojump", net::RpcTarget::All);
    ASSERT_TRUE(pumpUntil([&] { return logs.contains("dojump from participant 2, who does not own it: ignored"); }));
}

// Toxic areas cost 10 health on the master; at 0 the character goes on every device.
TEST_F(MatchTest, AToxicAreaEnteredThreeTimesRemovesTheCharacter) {
    Peer& other = roomWithPeer();
    click("btnStartSync");
    ASSERT_TRUE(awaitCall(other, "RPC_LoadGameOthers"));
    reportLoaded(other, numberOf(other));
    ASSERT_TRUE(pumpUntil([&] { return myCharacter() && !other.rec.created.empty(); }));
    const net::ViewId mine = other.rec.created.front().view;
    ASSERT_EQ(PlayerManagement::Instance->PlayerStats.size(), 2u);

    const Vec3 inside = object("ToxicArea left").transform().position();
    auto enterAndLeave = [&] {
        myCharacter()->transform().setPosition(inside);
        frames(3);
        if (PlayerMovement* character = myCharacter()) character->transform().setPosition({-4, 1, 0});
        frames(3);
    };
    enterAndLeave();
    ASSERT_TRUE(pumpUntil([&] { return myCharacter()->Health == 20; }));
    enterAndLeave();
    ASSERT_TRUE(pumpUntil([&] { return myCharacter()->Health == 10; }));
    enterAndLeave();
    ASSERT_TRUE(pumpUntil([&] { return !myCharacter(); }));
    ASSERT_TRUE(pumpUntil([&] { return std::count(other.rec.destroyed.begin(), other.rec.destroyed.end(), mine) == 1; }));
    EXPECT_EQ(PlayerManagement::Instance->PlayerStats.front().Health, 0);

    // The other participant's character entering an area on this (the master's) device costs its owner.
    const net::ViewId theirs = other.client.instantiate("Prefabs/PlayerBGirl", {4, 1, 0}, {}, 0);
    other.client.observe(theirs);
    other.rec.writer = [&](net::ViewId, net::StateStream& s) {
        s.write(net::Vec3{inside.x, inside.y, 0});
        s.write(net::Quat{});
    };
    const auto health = awaitCall(other, "RPC_NewHealth");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->args, (std::vector<net::Value>{20}));
    EXPECT_EQ(health->sender, me());
}

// On a device that is not the master a toxic area does nothing, and on the master nothing
// for an object without a view.
TEST_F(MatchTest, AToxicAreaActsOnlyOnTheMasterAndOnNetworkedObjects) {
    Peer& host = peer("Host");
    ASSERT_TRUE(host.client.createRoom("Theirs", {true, true, 2, {}}));
    ASSERT_TRUE(pumpUntil([&] { return host.client.inRoom(); }));
    ASSERT_TRUE(service->connect("0.0.0"));
    ASSERT_TRUE(pumpUntil([&] { return client().inLobby(); }));
    ASSERT_TRUE(client().joinRoom("Theirs"));
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    load("room2");
    PlayerManagement::Instance->AddPlayerStats({me()});
    Object* character = viewObject(client().instantiate("Prefabs/PlayerRBoy", {-4, 1, 0}, {}, 0));
    ASSERT_TRUE(character);
    Object& plain = runtime->createObject("plain");
    plain.addComponent<TriggerVolume3D>();
    const Vec3 inside = object("ToxicArea left").transform().position();
    character->transform().setPosition(inside);
    plain.transform().setPosition(inside);
    settle();
    EXPECT_EQ(PlayerManagement::Instance->PlayerStats.front().Health, 30);
    EXPECT_EQ(callsNamed(host, "RPC_NewHealth"), 0);

    // The master leaves: this device is the master now, and only the networked object counts.
    host.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return client().isMaster(); }));
    character->transform().setPosition({-4, 1, 0});
    plain.transform().setPosition({-4, 1, 0});
    frames(3);
    character->transform().setPosition(inside);
    plain.transform().setPosition(inside);
    ASSERT_TRUE(pumpUntil([&] { return PlayerManagement::Instance->PlayerStats.front().Health == 20; }));
    frames(30);  // less than the partner-left notice's moment, after which the match ends here
    EXPECT_EQ(PlayerManagement::Instance->PlayerStats.front().Health, 20);
}

// Alone in the room, the master counts itself and creates its character at once; the count
// starts again in the next room, so a second match in the same process starts too.
TEST_F(MatchTest, AMasterAloneStartsAtOnceAndAgainInANewRoom) {
    for (const char* room : {"Solo", "Again"}) {
        if (runtime->scenes().activeSceneName() != "Lobby") load("Lobby");
        ASSERT_TRUE(pumpUntil([&] { return client().inLobby(); }));
        type("RoomNameField", room);
        click("btnCreateRoom");
        ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
        logs.clear();
        click("btnStartSync");
        ASSERT_TRUE(pumpUntil([&] { return myCharacter() != nullptr; })) << room;
        EXPECT_TRUE(logs.contains("All players are in the game scene."));
        EXPECT_EQ(myCharacter()->object().name(), "PlayerRBoy");
        EXPECT_EQ(myCharacter()->transform().position().x, -4);
        client().leaveRoom();
        ASSERT_TRUE(pumpUntil([&] { return !client().inRoom(); }));
    }
}

}  // namespace
}  // namespace ef::game::test
