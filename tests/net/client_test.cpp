/*
 * Real clients talk to a real server in the same process, and the tests compare what the two sides
 * recorded. Most steps follow one path: connect to the lobby, create or join a room, act, pump
 * until the effect shows, then assert. A check made without a pump in between shows that the
 * effect is immediate on the calling client. The creator of a room is participant 1 and the next
 * to join is 2, which gives event strings such as "entered 2" their fixed numbers. Where nothing
 * should arrive, settle() gives it time to do so before the check.
 */
#include "tests/net/client_fixture.h"
#include "tests/net/raw_client.h"

namespace ef::net {
namespace {

using testing_support::ClientFixture;
using testing_support::Peer;
using testing_support::RawClient;

using ClientTest = ClientFixture;

TEST_F(ClientTest, LobbyListsARoomAndASecondDeviceJoinsIt) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "Player#1234");
    // The name has bytes outside ASCII and ends in a space. It is compared byte for byte further
    // down, so trimming or re-encoding it anywhere on the way would fail the test.
    connect(b, "\xE7\x8E\xA9\xE5\xAE\xB6 ");
    // Compares the whole history, so an extra or reordered notification fails too. The "rooms"
    // entry shows that a list is announced even though no room exists yet; connecting b also
    // services a, which gives that list time to arrive.
    EXPECT_EQ(a.rec.events, (std::vector<std::string>{"connected", "lobby", "rooms"}));
    EXPECT_TRUE(a.client.isConnected());

    createRoom(a, "duo");
    EXPECT_EQ(a.rec.events.back(), "joined");
    EXPECT_EQ(a.rec.count("created"), 1);
    EXPECT_TRUE(a.client.isMaster());
    ASSERT_TRUE(pump([&] { return !b.client.roomList().empty(); }));
    // One participant is inside out of at most two.
    EXPECT_TRUE((b.client.roomList()[0] == RoomInfo{"duo", true, true, 1, 2}));

    joinRoom(b, "duo");
    EXPECT_FALSE(b.client.inLobby());
    EXPECT_FALSE(b.client.isMaster());
    // b can be in the room before a has heard of it, so a's participant list is not read until
    // this event has come.
    ASSERT_TRUE(pump([&] { return a.rec.has("entered 2"); }));
    for (Peer* p : {&a, &b}) {
        auto list = p->client.participants();
        ASSERT_EQ(list.size(), 2u);
        // Both devices list the creator first, whichever of them is asked.
        EXPECT_EQ(list[0]->nickname, "Player#1234");
        EXPECT_EQ(list[1]->nickname, "\xE7\x8E\xA9\xE5\xAE\xB6 ");
        EXPECT_EQ(p->client.master()->number, 1);
        EXPECT_EQ(p->client.room()->maxPlayers, 2);
    }
    EXPECT_TRUE(b.client.localParticipant()->local);
    EXPECT_EQ(b.client.localParticipant()->number, 2);

    // The ping published as a participant property reaches the other device.
    ASSERT_TRUE(pump([&] { return a.client.pingMs() > 0; }));
    ASSERT_TRUE(a.client.setLocalProperties({{"Ping", std::int32_t{a.client.pingMs()}}}));
    // Waiting for a ping above 0 before publishing it matters: a published 0 would pass this wait
    // and then fail the comparison below.
    ASSERT_TRUE(pump([&] { return b.client.participant(1)->properties.count("Ping") > 0; }));
    EXPECT_GT(valueOr<std::int32_t>(b.client.participant(1)->properties.at("Ping"), 0), 0);

    // Renaming inside the room reaches the others too.
    ASSERT_TRUE(b.client.setNickname("Ana "));
    ASSERT_TRUE(pump([&] { return a.client.participant(2)->nickname == "Ana "; }));
    // A name with a control character is refused at once by the client, and the nickname stays as
    // it was.
    EXPECT_FALSE(b.client.setNickname("bad\tname"));
    EXPECT_EQ(b.client.nickname(), "Ana ");
}

// A request that only the server can judge returns true and fails later with a code, while a
// malformed name returns false on the spot.
TEST_F(ClientTest, RefusedRequestsReportCodesAndVersionsStayApart) {
    Peer& a = peer();
    Peer& b = peer();
    Peer& old = peer();
    connect(a, "a");
    connect(b, "b");
    // This client connects with version "0.0.0" and the other two with "1". For it the room "r"
    // neither appears in the list nor can be joined by name.
    connect(old, "old", "0.0.0");
    // With a limit of 1 the creator alone fills the room. Joining it by name then reports a full
    // room, while a random join passes over it and reports that there is no match.
    createRoom(a, "r", 1);
    ASSERT_TRUE(b.client.createRoom("r", {}));
    ASSERT_TRUE(pump([&] { return b.rec.has("create failed room exists"); }));
    ASSERT_TRUE(b.client.joinRoom("r"));
    ASSERT_TRUE(pump([&] { return b.rec.has("join failed room full"); }));
    ASSERT_TRUE(b.client.joinRandomRoom());
    ASSERT_TRUE(pump([&] { return b.rec.has("random failed no match found"); }));
    ASSERT_TRUE(old.client.joinRoom("r"));
    ASSERT_TRUE(pump([&] { return old.rec.has("join failed room not found"); }));
    EXPECT_TRUE(old.client.roomList().empty());
    EXPECT_FALSE(b.client.inRoom());
    EXPECT_FALSE(b.client.createRoom("bad\nname", {}));
}

TEST_F(ClientTest, CallsRunWhereTheirTargetSays) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    joinRoom(b, "r");
    constexpr ViewId kCoordinator = 1;  // a view placed in the scene

    // All: at once here, later there.
    ASSERT_TRUE(a.client.call(kCoordinator, "RPC_CreatePlayer", RpcTarget::All));
    // No pump has run since the call, so the local copy must have been delivered inside call()
    // itself.
    ASSERT_EQ(a.rec.calls.size(), 1u);
    EXPECT_EQ(a.rec.calls[0].sender, 1);
    ASSERT_TRUE(pump([&] { return b.rec.calls.size() == 1; }));
    EXPECT_EQ(b.rec.calls[0].method, "RPC_CreatePlayer");
    EXPECT_EQ(b.rec.calls[0].sender, 1);

    // Master, sent by the master: runs here only.
    ASSERT_TRUE(a.client.call(kCoordinator, "RPC_LoadedGameScene", RpcTarget::Master, {ParticipantRef{1}}));
    // This one is local and immediate as well. Had it also gone to b, it would sit at b's index 1,
    // where the health call is expected below.
    EXPECT_EQ(a.rec.calls.size(), 2u);
    // Master, sent by another: the master only, with the arguments as sent.
    std::vector<Value> args = {ParticipantRef{2}, 1.5f, std::string("x"), Vec3{1, 2, 3}, true};
    ASSERT_TRUE(b.client.call(kCoordinator, "RPC_LoadedGameScene", RpcTarget::Master, args));
    ASSERT_TRUE(pump([&] { return a.rec.calls.size() == 3; }));
    // The arguments mix a participant reference, a float, a string, a vector and a bool, so the
    // comparison covers the types as well as the order.
    EXPECT_EQ(a.rec.calls[2].args, args);
    EXPECT_EQ(a.rec.calls[2].sender, 2);
    // One participant.
    ASSERT_TRUE(a.client.callParticipant(kCoordinator, "RPC_NewHealth", 2, {std::int32_t{20}}));
    ASSERT_TRUE(pump([&] { return b.rec.calls.size() == 2; }));
    EXPECT_EQ(b.rec.calls[1].args, std::vector<Value>{std::int32_t{20}});
    // Others: not here.
    ASSERT_TRUE(b.client.call(kCoordinator, "RPC_LoadGameOthers", RpcTarget::Others));
    ASSERT_TRUE(pump([&] { return a.rec.calls.size() == 4; }));
    settle();
    // b's count is still 2, the call to All and the one addressed to it, so its own call to Others
    // did not come back. a's 4 are All, its own Master call, b's Master call and b's call to
    // Others.
    EXPECT_EQ(b.rec.calls.size(), 2u);
    EXPECT_EQ(a.rec.calls.size(), 4u);
}

// A float beyond every 32-bit integer, in a room property a joiner receives, a
// property update and a call: each arrives as that float, and nobody leaves.
TEST_F(ClientTest, HugeAndWholeFloatsArriveAsFloats) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    // Uses the client directly because the createRoom helper takes no initial properties, and this
    // float has to be in the room before b joins.
    ASSERT_TRUE(a.client.createRoom("r", RoomOptions{true, true, 2, {{"big", 1e10f}}}));
    ASSERT_TRUE(pump([&] { return a.client.inRoom(); }));
    joinRoom(b, "r");
    EXPECT_EQ(b.client.room()->properties.at("big"), Value(1e10f));

    ASSERT_TRUE(a.client.setRoomProperties({{"whole", 3.0f}}));
    // 3.0f has no fraction, the case in which a float could be taken for an integer on the way;
    // 1e10f and -1e10f cover both signs of the large case.
    ASSERT_TRUE(a.client.call(1, "f", RpcTarget::Others, {1e10f, -1e10f, 3.0f}));
    // The call and the property update are separate messages, so the wait covers both before
    // either is examined.
    ASSERT_TRUE(pump([&] { return !b.rec.calls.empty() && b.client.room()->properties.count("whole"); }));
    EXPECT_EQ(b.rec.calls[0].args, (std::vector<Value>{1e10f, -1e10f, 3.0f}));
    EXPECT_EQ(b.client.room()->properties.at("whole"), Value(3.0f));
    settle();
    EXPECT_TRUE(a.client.inRoom());
    EXPECT_TRUE(b.client.inRoom());
    EXPECT_FALSE(a.rec.has("disconnected protocol error") || b.rec.has("disconnected protocol error"));
}

// Messages sent right before a disconnect still go out, in order, before it.
TEST_F(ClientTest, DisconnectDeliversWhatWasSentBeforeIt) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    joinRoom(b, "r");
    constexpr ViewId kCoordinator = 1;
    // No client is serviced between these calls and the disconnect, so the disconnect is requested
    // with all twenty still to be delivered.
    for (std::int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(a.client.call(kCoordinator, "RPC_NewHealth", RpcTarget::Others, {i}));
    a.client.disconnect();
    ASSERT_TRUE(pump([&] { return a.rec.has("disconnected closed"); }));
    ASSERT_TRUE(pump([&] { return b.client.playerCount() == 1; }));
    // Checked without another pump: b has just seen a leave, and everything sent earlier must have
    // arrived before that. A call that came after the departure would be missing here.
    ASSERT_EQ(b.rec.calls.size(), 20u);
    // Call i carries the number i, so a lost, doubled or swapped call shows up as a wrong
    // argument.
    for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(b.rec.calls[i].args, std::vector<Value>{i});
}

TEST_F(ClientTest, ObjectsStreamStateAndFollowTheirOwners) {
    Peer& a = peer();
    Peer& b = peer();
    Peer& late = peer();
    connect(a, "a");
    connect(b, "b");
    connect(late, "late");
    createRoom(a, "r", 3);
    joinRoom(b, "r");
    a.client.setSerializationRate(30);
    // Only a gets a writer, as it owns the object. The three values are expected on b in exactly
    // this order.
    a.rec.writer = [](ViewId, StateStream& s) {
        s.write(Vec3{1, 2, 0});
        s.write(Quat{0, 0, 0, 1});
        s.write(Vec2{0.5f, -1});
    };

    ViewId view = a.client.instantiate("Prefabs/PlayerRBoy", {1, 2, 0}, {});
    // The first object that participant 1 makes gets this number, well apart from the low numbers
    // used for views placed in the scene, such as 3 below.
    EXPECT_EQ(view, 1001);
    ASSERT_EQ(a.rec.created.size(), 1u);  // created here at once
    EXPECT_EQ(a.rec.created[0].owner, 1);
    a.client.observe(view);
    // The number comes straight from a, so b starts to observe the view before the creation has
    // reached it.
    b.client.observe(view);
    EXPECT_TRUE(a.client.isMine(view));
    ASSERT_TRUE(pump([&] { return b.rec.created.size() == 1 && !b.rec.states.empty(); }));
    EXPECT_EQ(b.rec.created[0].path, "Prefabs/PlayerRBoy");
    EXPECT_EQ(b.rec.created[0].view, view);
    EXPECT_EQ(b.rec.created[0].position, (Vec3{1, 2, 0}));
    EXPECT_FALSE(b.client.isMine(view));
    EXPECT_EQ(b.client.ownerOf(view), 1);
    EXPECT_EQ(b.rec.states[0].first, view);
    EXPECT_EQ(b.rec.states[0].second, (std::vector<Value>{Vec3{1, 2, 0}, Quat{0, 0, 0, 1}, Vec2{0.5f, -1}}));
    EXPECT_TRUE(a.rec.states.empty());  // the owner reads nothing back

    // Scene views belong to the master.
    EXPECT_TRUE(a.client.isMine(3));
    // View 3 was never instantiated; its owner follows from who is master. The same question is
    // asked again after the master has changed.
    EXPECT_FALSE(b.client.isMine(3));
    EXPECT_FALSE(b.client.destroy(view));  // neither owner nor master

    // A later joiner gets the buffered creation; the owner's leave removes it everywhere.
    joinRoom(late, "r");
    ASSERT_TRUE(pump([&] { return late.rec.created.size() == 1; }));
    EXPECT_EQ(late.rec.created[0].view, view);
    ASSERT_TRUE(a.client.leaveRoom());
    // With participant 1 gone, number 2 takes over, and both remaining devices must agree on it.
    // The destroyed lists are read directly afterwards, so the removal has to be reported before
    // the change of master.
    ASSERT_TRUE(pump([&] { return b.rec.has("master 2") && late.rec.has("master 2"); }));
    EXPECT_EQ(b.rec.destroyed, std::vector<ViewId>{view});
    EXPECT_EQ(late.rec.destroyed, std::vector<ViewId>{view});
    EXPECT_TRUE(b.client.isMaster());
    EXPECT_TRUE(b.client.isMine(3));
    ASSERT_TRUE(pump([&] { return a.rec.has("left room"); }));
    EXPECT_EQ(a.rec.destroyed, std::vector<ViewId>{view});  // leaving clears this device's objects too
    // Leaving returns to the master level and, by default, to the lobby.
    ASSERT_TRUE(pump([&] { return a.rec.count("lobby") == 2; }));
    // The first "connected" came from connect() and the second from leaving the room. It needs no
    // wait of its own because it is reported before "lobby", which has just been counted twice.
    EXPECT_EQ(a.rec.count("connected"), 2);
}

TEST_F(ClientTest, MasterDestroysAnyObjectAndTheOwnerItsOwn) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    joinRoom(b, "r");
    // Both objects belong to b, so when a destroys one of them it acts purely as master.
    ViewId mine = b.client.instantiate("Prefabs/PlayerBGirl", {}, {});
    ViewId other = b.client.instantiate("Prefabs/PlayerBGirl", {}, {});
    ASSERT_TRUE(pump([&] { return a.rec.created.size() == 2; }));
    EXPECT_TRUE(b.client.destroy(mine));
    // The owner's own destroy takes effect inside the call; nothing has been pumped yet.
    EXPECT_EQ(b.rec.destroyed, std::vector<ViewId>{mine});
    EXPECT_TRUE(a.client.destroy(other));
    ASSERT_TRUE(pump([&] { return b.rec.destroyed.size() == 2 && a.rec.destroyed.size() == 2; }));
    // b destroyed its object first, yet a lists it last. a was not serviced between the two calls,
    // so its own destroy ran locally before b's message was received.
    EXPECT_EQ(a.rec.destroyed, (std::vector<ViewId>{other, mine}));
}

TEST_F(ClientTest, SceneSyncLoadsTheMastersSceneAndHoldsMessagesMeanwhile) {
    Peer& a = peer();
    Peer& b = peer();
    a.client.setAutomaticSceneSync(true);
    b.client.setAutomaticSceneSync(true);
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    ASSERT_TRUE(a.client.loadScene(SceneRef{std::string("room1")}));
    // Loading a scene holds the loader's own incoming messages until the game says it is ready.
    // The test stands in for the game and releases the hold at once.
    EXPECT_TRUE(a.client.incomingHeld());
    a.client.setIncomingHeld(false);
    ViewId view = a.client.instantiate("Prefabs/Player", {}, {});
    // The test sets no room property itself: the scene travels as one, and this event shows that
    // it has been to the server and back.
    ASSERT_TRUE(pump([&] { return a.rec.has("room properties"); }));  // the server has both

    // Joining: the room's scene loads first; the buffered creation waits for it.
    joinRoom(b, "r");
    // Read right after b entered the room, without a further pump, so the scene must be requested
    // as part of joining.
    ASSERT_EQ(b.rec.scenes.size(), 1u);
    EXPECT_EQ(b.rec.scenes[0], SceneRef{std::string("room1")});
    EXPECT_TRUE(b.client.incomingHeld());
    a.client.call(1, "hello", RpcTarget::Others);
    // Gives the creation and the call ample time to reach b, so that the empty lists below are due
    // to the hold and not to a slow delivery.
    settle();
    EXPECT_TRUE(b.rec.created.empty());
    EXPECT_TRUE(b.rec.calls.empty());
    b.client.setIncomingHeld(false);
    // Held messages are kept, not dropped: both come through once the hold ends.
    ASSERT_TRUE(pump([&] { return b.rec.created.size() == 1 && b.rec.calls.size() == 1; }));
    EXPECT_EQ(b.rec.created[0].view, view);

    // A later load by the master, by build index, follows.
    ASSERT_TRUE(a.client.loadScene(SceneRef{std::int32_t{4}}));
    // Another load has started another hold on a, which has to be released again.
    a.client.setIncomingHeld(false);
    ASSERT_TRUE(pump([&] { return b.rec.scenes.size() == 2; }));
    EXPECT_EQ(b.rec.scenes[1], SceneRef{std::int32_t{4}});
    // A participant that is not the master loads only for itself.
    b.client.setIncomingHeld(false);
    ASSERT_TRUE(b.client.loadScene(SceneRef{std::string("room2")}));
    b.client.setIncomingHeld(false);
    settle();
    // a's two scenes are its own loads, "room1" and index 4. A third entry would mean that b's
    // "room2" had spread to the master.
    EXPECT_EQ(a.rec.scenes.size(), 2u);
}

TEST_F(ClientTest, WithoutSceneSyncNothingLoadsOnItsOwn) {
    Peer& a = peer();
    Peer& b = peer();
    // Scene sync is switched on for a alone. The room does carry a scene, but b is neither told to
    // load it nor held.
    a.client.setAutomaticSceneSync(true);
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    ASSERT_TRUE(a.client.loadScene(SceneRef{std::string("room2")}));
    a.client.setIncomingHeld(false);
    joinRoom(b, "r");
    settle();
    EXPECT_TRUE(b.rec.scenes.empty());
    EXPECT_FALSE(b.client.incomingHeld());
}

// Everyone hears the reason, and nobody hears of the others leaving first.
TEST_F(ClientTest, StoppingTheServerDisconnectsWithAReason) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "r");
    joinRoom(b, "r");
    server->stop();
    for (Peer* p : {&a, &b}) {
        ASSERT_TRUE(pump([&] { return p->rec.has("disconnected server shutdown"); }));
        // Losing the server also counts as leaving the room, so a game needs no separate clean-up
        // path for it.
        EXPECT_TRUE(p->rec.has("left room"));
        // "left 1" or "left 2" would mean that one client saw the other go first, and
        // "reconnecting" that it took the stop for a passing loss of contact.
        EXPECT_FALSE(p->rec.has("left 1") || p->rec.has("left 2") || p->rec.has("reconnecting"));
        EXPECT_FALSE(p->client.isConnected());
        EXPECT_FALSE(p->client.inRoom());
    }
}

TEST_F(ClientTest, NothingAnsweringEndsInDisconnected) {
    // The port in settings was in use a moment ago, so it is a valid address at which nothing
    // answers any more.
    server->stop();
    Peer& a = peer();
    // Shortened from 3000 so that the attempt gives up well within the pump's five seconds.
    settings.timeoutMs = 500;
    ASSERT_TRUE(a.client.connect(settings, "1"));
    EXPECT_FALSE(a.client.connect(settings, "1"));  // one connection at a time
    ASSERT_TRUE(pump([&] { return a.rec.has("disconnected timeout"); }));
    EXPECT_EQ(a.client.state(), ClientState::Disconnected);
}

class BadPeerTest : public ClientFixture {
protected:
    // Tight enough for a burst of 400 messages to exceed the limits, while the twenty calls of the
    // calm room stay within them.
    void configure(ServerConfig& config) override { config.service.rates = {200, 100, 1e9, 1e9}; }
};

TEST_F(BadPeerTest, MalformedAndFloodingPeersAreClosedWhileAnotherRoomPlaysOn) {
    Peer& a = peer();
    Peer& b = peer();
    connect(a, "a");
    connect(b, "b");
    createRoom(a, "calm");
    joinRoom(b, "calm");

    // Raw clients send messages of the test's own making. They are not in peers, so pump() does
    // not service them; their own wait functions do.
    RawClient garbage(settings.port), flood(settings.port), oversized(settings.port);
    for (RawClient* raw : {&garbage, &flood, &oversized}) {
        ASSERT_TRUE(raw->waitConnected());
        raw->hello();
    }
    // All three must be welcomed before they misbehave, so that the server judges an established
    // connection and not a failed greeting.
    for (RawClient* raw : {&garbage, &flood, &oversized})
        ASSERT_TRUE(raw->waitUntil([&] { return raw->has<msg::Welcome>(); }));
    garbage.sendSealed(Bytes{0x93, 0xFF, 0x00});
    // Twice the limit, so it is refused for its size, with a code different from the one for
    // unreadable content.
    oversized.sendSealed(Bytes(kMaxReliableBytes * 2, 0x90));
    for (int i = 0; i < 400; ++i) flood.send(msg::SetParticipantProperties{{{"x", 1}}});

    // Meanwhile the calm room keeps exchanging calls.
    int sent = 0;
    // The condition also does the sending: each round adds one call until 20 are out, numbered 0
    // to 19, so the traffic is spread over the time in which the server deals with the bad peers.
    ASSERT_TRUE(pump([&] {
        if (sent < 20) a.client.call(1, "tick", RpcTarget::Others, {std::int32_t{sent++}});
        return b.rec.calls.size() == 20;
    }));
    // The close reason arrives as a plain number, hence the casts of the error codes.
    EXPECT_EQ(garbage.waitClosed(), static_cast<std::uint32_t>(ErrorCode::ProtocolError));
    EXPECT_EQ(oversized.waitClosed(), static_cast<std::uint32_t>(ErrorCode::MessageTooLarge));
    EXPECT_EQ(flood.waitClosed(), static_cast<std::uint32_t>(ErrorCode::RateLimited));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b.rec.calls[i].args[0], Value(std::int32_t{i}));
    EXPECT_TRUE(a.client.isConnected());
    EXPECT_TRUE(b.client.isConnected());
    // The count is pumped for because a closed connection may leave the server's statistics a
    // little later than its peer learns of the closing.
    EXPECT_TRUE(pump([&] { return server->stats().clients == 2u; }));  // the closed ones are gone
}

}  // namespace
}  // namespace ef::net
