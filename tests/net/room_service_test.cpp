/*
 * Drives a RoomService in-process through encoded client messages and checks what it sends back,
 * with no sockets and no waiting. The fixture encodes a request, passes it to the service with a
 * hand-held time, and the service answers through a recording outbox that decodes each message and
 * files it per client. Tests then read those inboxes and the table of closed clients. A client
 * normally has to be connected and say Hello before its other requests count, and configuration
 * has to be changed before the service is first used, because that first use builds it.
 */
#include "net/server/room_service.h"

#include <gtest/gtest.h>

#include <map>

#include "net/protocol/room_properties.h"

namespace ef::net {
namespace {

using Clock = std::chrono::steady_clock;

// Records what the service sends, decoded, per client.
class RecordingOutbox : public Outbox {
public:
    // The bytes are decoded once and the result is copied into the inbox of each recipient, so a
    // broadcast to three clients becomes three entries. Decoding here also checks that what the
    // service encodes can be read back.
    void send(std::span<const ClientId> to, std::uint8_t channel, std::span<const std::uint8_t> bytes) override {
        ServerMessage message;
        std::string error;
        // ASSERT_TRUE returns from send() alone: the test is marked failed and nothing is
        // recorded, but the service and the test body carry on.
        ASSERT_TRUE(decode(bytes, message, &error)) << error;
        for (ClientId id : to) inbox[id].push_back({channel, message});
    }
    // Closing is just noted. Nothing here calls disconnected() in return, so a test that needs the
    // connection gone from the service must do that itself. A second close of the same client
    // overwrites the first code.
    void close(ClientId client, ErrorCode code) override { closed[client] = code; }

    // Picks out the messages of type M for one client, oldest first, and skips the other types. An
    // unknown client gives an empty vector. The results are copies, so they stay valid after
    // clear().
    template <class M>
    std::vector<M> all(ClientId id) const {
        std::vector<M> found;
        // find() rather than operator[], which would insert an empty inbox and cannot be called on
        // a const map.
        if (auto it = inbox.find(id); it != inbox.end())
            for (const auto& [channel, m] : it->second)
                if (const M* x = std::get_if<M>(&m)) found.push_back(*x);
        return found;
    }
    // Needs M to be default constructible: when there is no such message the check fails without
    // stopping the test, and the caller goes on with an empty M. An ASSERT could not be used in a
    // function that returns a value.
    template <class M>
    M last(ClientId id) const {
        auto found = all<M>(id);
        EXPECT_FALSE(found.empty()) << "no message of that kind for client " << id;
        return found.empty() ? M{} : found.back();
    }
    // Counts messages of all types, which lets a test show that nothing else was sent.
    std::size_t count(ClientId id) const { return inbox.count(id) ? inbox.at(id).size() : 0; }
    // Leaves `closed` alone, so a closing recorded earlier in the test can still be checked
    // afterwards.
    void clear() { inbox.clear(); }

    // Per client, the messages in arrival order, each with the channel it was sent on.
    std::map<ClientId, std::vector<std::pair<std::uint8_t, ServerMessage>>> inbox;
    std::map<ClientId, ErrorCode> closed;
};

// Holds the service together with the configuration, outbox, logger and time it works with.
// GoogleTest builds a fresh fixture for each test, so client ids and room names can be reused
// between tests.
class RoomServiceTest : public testing::Test {
protected:
    // Builds the service on first use, so a test can still edit `config` in its opening lines.
    // hello(), send() and raw() all come through here, so the edits must precede them too.
    RoomService& service() {
        if (!service_) service_ = std::make_unique<RoomService>(config, out, log);
        return *service_;
    }
    void hello(ClientId id, std::string version = "1", std::string nickname = "") {
        service().connected(id, "10.0.0." + std::to_string(id) + ":5000", now);
        send(id, msg::Hello{kProtocolVersion, kDefaultAppId, std::move(version), std::move(nickname)});
    }
    // Takes the real encoder's path and picks the channel by message type, since the service
    // closes a client that sends state on the reliable channel. The time passed is the fixture's
    // `now`, so messages sent in a row arrive at the same instant.
    void send(ClientId id, const ClientMessage& message) {
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(encode(message, bytes, &error)) << error;
        std::uint8_t channel = std::holds_alternative<msg::StateRequest>(message) ? kChannelState : kChannelReliable;
        service().received(id, channel, bytes, now);
    }
    // Skips the encoder and the choice of channel, for input that send() could not produce.
    void raw(ClientId id, const Bytes& bytes, std::uint8_t channel = kChannelReliable) {
        service().received(id, channel, bytes, now);
    }
    // Client `id` creates `name` (two players) in version "1".
    void createRoom(ClientId id, const std::string& name, RoomOptions options = {true, true, 2, {}}) {
        send(id, msg::CreateRoom{name, options});
    }
    // Failures pile up in the inbox until clear(), so this gives the newest one, not necessarily
    // an answer to the latest request. To show that nothing failed, look at all<msg::Failure>()
    // instead.
    ErrorCode failureOf(ClientId id) { return out.last<msg::Failure>(id).code; }

    ServiceConfig config;
    RecordingOutbox out;
    Logger log{[](LogLevel, std::string_view) {}, LogLevel::Debug};
    // Read from the real clock once and afterwards moved by the tests alone, so timeouts and rates
    // can be tested without sleeping.
    Clock::time_point now = Clock::now();

private:
    // Declared last so that it is destroyed first, while the outbox and logger it was given still
    // exist.
    std::unique_ptr<RoomService> service_;
};

// ---- handshake and partitions ----

TEST_F(RoomServiceTest, HandshakeComesFirstAndMustMatchProtocolAndApplication) {
    service().connected(1, "a", now);
    // Any request before Hello would do here; JoinLobby is merely a valid message at the wrong
    // time.
    send(1, msg::JoinLobby{});
    EXPECT_EQ(out.closed.at(1), ErrorCode::ProtocolError);

    service().connected(2, "b", now);
    send(2, msg::Hello{kProtocolVersion + 1, kDefaultAppId, "1", ""});
    EXPECT_EQ(out.closed.at(2), ErrorCode::VersionMismatch);
    // A refused client is told the reason in a Closing message as well as being closed with the
    // same code.
    EXPECT_EQ(out.last<msg::Closing>(2).code, ErrorCode::VersionMismatch);

    service().connected(3, "c", now);
    send(3, msg::Hello{kProtocolVersion, "another-game", "1", ""});
    EXPECT_EQ(out.closed.at(3), ErrorCode::UnknownApplication);

    hello(4);
    EXPECT_EQ(out.all<msg::Welcome>(4).size(), 1u);
    EXPECT_FALSE(out.closed.count(4));
}

// The version given in Hello separates clients: joining by name, random matching, the uniqueness
// of room names and the lobby list all stay within one version.
TEST_F(RoomServiceTest, GameVersionsNeverMeet) {
    hello(1, "0.0.0");
    hello(2, "1");
    createRoom(1, "shared-name");
    send(2, msg::JoinRoom{"shared-name"});
    EXPECT_EQ(failureOf(2), ErrorCode::RoomNotFound);
    send(2, msg::JoinRandom{});
    EXPECT_EQ(failureOf(2), ErrorCode::NoMatchFound);
    createRoom(2, "shared-name");  // the same name is free in the other version
    EXPECT_TRUE(out.last<msg::RoomJoined>(2).created);
    send(2, msg::LeaveRoom{});
    send(2, msg::JoinLobby{});
    // Client 2 was alone in its room, so leaving closed it. Client 1's room still exists in
    // version "0.0.0", and the empty list shows that it does not leak across.
    EXPECT_TRUE(out.last<msg::RoomList>(2).rooms.empty());
}

// ---- matchmaking ----

TEST_F(RoomServiceTest, CreateJoinAndTheirFailures) {
    hello(1, "1", "Player#1000");
    hello(2, "1", "Ana ");
    hello(3);
    createRoom(1, "r");
    auto created = out.last<msg::RoomJoined>(1);
    EXPECT_TRUE(created.created);
    // Participant numbers are given per room and start at 1 for the creator, who is also the first
    // master. They are not client ids, although the two often coincide in these tests.
    EXPECT_EQ(created.local, 1);
    EXPECT_EQ(created.master, 1);

    createRoom(3, "r");
    EXPECT_EQ(failureOf(3), ErrorCode::RoomExists);
    EXPECT_EQ(out.last<msg::Failure>(3).op, clientOp<msg::CreateRoom>());
    EXPECT_FALSE(out.last<msg::Failure>(3).message.empty());

    send(2, msg::JoinRoom{"r"});
    auto joined = out.last<msg::RoomJoined>(2);
    EXPECT_FALSE(joined.created);
    EXPECT_EQ(joined.local, 2);
    ASSERT_EQ(joined.participants.size(), 2u);
    EXPECT_EQ(joined.participants[0].nickname, "Player#1000");
    EXPECT_EQ(joined.participants[1].nickname, "Ana ");
    EXPECT_EQ(out.last<msg::ParticipantEntered>(1).participant.number, 2);

    // createRoom() defaults to two players, and clients 1 and 2 already fill the room.
    send(3, msg::JoinRoom{"r"});
    EXPECT_EQ(failureOf(3), ErrorCode::RoomFull);
    send(3, msg::JoinRoom{"missing"});
    EXPECT_EQ(failureOf(3), ErrorCode::RoomNotFound);
    send(2, msg::JoinRoom{"r"});
    EXPECT_EQ(failureOf(2), ErrorCode::NotReady);  // already inside
}

TEST_F(RoomServiceTest, UnnamedRoomsGetUniqueNames) {
    hello(1);
    hello(2);
    createRoom(1, "", RoomOptions{true, true, 0, {}});
    createRoom(2, "", RoomOptions{true, true, 0, {}});
    auto a = out.last<msg::RoomJoined>(1), b = out.last<msg::RoomJoined>(2);
    EXPECT_FALSE(a.name.empty());
    EXPECT_NE(a.name, b.name);
    EXPECT_EQ(a.maxPlayers, kMaxPlayersPerRoom);  // 0 means the server's limit
}

TEST_F(RoomServiceTest, JoinRandomTakesOnlyOpenVisibleRoomsWithSpace) {
    for (ClientId id = 1; id <= 6; ++id) hello(id);
    createRoom(1, "closed", {true, false, 2, {}});
    createRoom(2, "hidden", {false, true, 2, {}});
    createRoom(3, "full", {true, true, 1, {}});
    // Each of the three rooms fails for a different reason: the first is not open, the second is
    // not visible, and the third has one place, which its creator holds. In RoomOptions the first
    // flag is visible and the second is open.
    send(4, msg::JoinRandom{});
    EXPECT_EQ(failureOf(4), ErrorCode::NoMatchFound);
    send(1, msg::JoinRoom{"x"});  // harmless: already inside
    createRoom(5, "open");
    send(4, msg::JoinRandom{});
    EXPECT_EQ(out.last<msg::RoomJoined>(4).name, "open");
    send(6, msg::JoinRoom{"closed"});
    EXPECT_EQ(failureOf(6), ErrorCode::RoomClosed);
    send(6, msg::JoinRoom{"hidden"});  // hidden rooms are joinable by name
    EXPECT_EQ(out.last<msg::RoomJoined>(6).name, "hidden");
}

// ---- names ----

TEST_F(RoomServiceTest, NamesFollowTheTextRules) {
    hello(1);
    send(1, msg::SetNickname{"\xE7\x8E\xA9\xE5\xAE\xB6 "});  // 玩家 with a trailing space
    EXPECT_TRUE(out.all<msg::Failure>(1).empty());
    // The escape ends at "n", which is not a hexadecimal digit, so the name really contains the
    // control character 0x07.
    send(1, msg::SetNickname{"bad\x07name"});
    EXPECT_EQ(failureOf(1), ErrorCode::InvalidName);
    // One character over the limit. The letter is a single byte, so the length in bytes and in
    // characters is the same.
    createRoom(1, std::string(kMaxNameChars + 1, 'r'));
    EXPECT_EQ(failureOf(1), ErrorCode::InvalidName);
    createRoom(1, "Room\n2");
    EXPECT_EQ(failureOf(1), ErrorCode::InvalidName);
    createRoom(1, "Room 2");
    auto joined = out.last<msg::RoomJoined>(1);
    EXPECT_EQ(joined.name, "Room 2");
    EXPECT_EQ(joined.participants[0].nickname, "\xE7\x8E\xA9\xE5\xAE\xB6 ");  // the refused name did not stick
}

// "Duo", "Duo " and "Duo" with a zero-width space cannot stand side by side;
// a name is kept as typed.
TEST_F(RoomServiceTest, RoomNamesCompareAfterNormalisation) {
    for (ClientId id = 1; id <= 4; ++id) hello(id);
    createRoom(1, "Caf\xC3\xA9 ");
    EXPECT_EQ(out.last<msg::RoomJoined>(1).name, "Caf\xC3\xA9 ");
    // Here the accent is a separate combining character after a plain "e". It composes to the same
    // letter as in client 1's name, and the trailing space does not count, so the two names clash.
    createRoom(2, "Cafe\xCC\x81");  // decomposed, no space
    EXPECT_EQ(failureOf(2), ErrorCode::RoomExists);
    // The zero-width space makes the name itself invalid, so the answer is InvalidName and not
    // RoomExists.
    createRoom(2, "Caf\xC3\xA9\xE2\x80\x8B");
    EXPECT_EQ(failureOf(2), ErrorCode::InvalidName);
    send(2, msg::JoinRoom{"Caf\xC3\xA9"});  // joins the room of that name as typed there
    EXPECT_EQ(out.last<msg::RoomJoined>(2).name, "Caf\xC3\xA9 ");
    send(1, msg::LeaveRoom{});
    send(2, msg::LeaveRoom{});  // the room closes: its name is free again
    createRoom(3, "Caf\xC3\xA9");
    EXPECT_TRUE(out.last<msg::RoomJoined>(3).created);
}

TEST_F(RoomServiceTest, NicknamesAreUniqueInARoom) {
    hello(1, "1", "Ana");
    hello(2, "1", "Ana ");
    hello(3, "1", "");
    hello(4, "1", "");
    hello(5, "1", "Bo");
    createRoom(1, "r", {true, true, 8, {}});
    send(2, msg::JoinRoom{"r"});
    EXPECT_EQ(failureOf(2), ErrorCode::NameTaken);
    send(2, msg::JoinRandom{});  // a room with space is not "no room"
    EXPECT_EQ(failureOf(2), ErrorCode::NameTaken);
    send(3, msg::JoinRoom{"r"});
    send(4, msg::JoinRoom{"r"});  // empty nicknames never clash
    send(5, msg::JoinRoom{"r"});
    for (ClientId id : {3u, 4u, 5u}) EXPECT_EQ(out.all<msg::RoomJoined>(id).size(), 1u) << id;
    out.clear();
    // Refused by the comparison with client 1's "Ana", and the others in the room must not hear of
    // the attempt.
    send(5, msg::SetNickname{"A\xE2\x80\x8Dna"});  // a joiner inside does not make it another name
    EXPECT_EQ(failureOf(5), ErrorCode::NameTaken);
    EXPECT_TRUE(out.all<msg::ParticipantUpdated>(1).empty());
    // The comparison has to leave out the participant's own current name, or nobody could change
    // just the spacing of theirs.
    send(5, msg::SetNickname{"Bo "});  // its own name, retyped
    EXPECT_EQ(out.last<msg::ParticipantUpdated>(1).nickname, std::optional<std::string>("Bo "));

    hello(6);
    createRoom(6, "other");
    // Random matching passes over "r", where the nickname is taken, and goes on to a room where it
    // is free. NameTaken is the answer only when such a clash is what stood in the way, as above.
    send(2, msg::JoinRandom{});
    EXPECT_EQ(out.last<msg::RoomJoined>(2).name, "other");
}

// ---- master and leaving ----

TEST_F(RoomServiceTest, MasterRoleMovesToTheLongestPresentAndLeaverObjectsGo) {
    for (ClientId id = 1; id <= 3; ++id) hello(id);
    createRoom(1, "r", {true, true, 3, {}});
    send(2, msg::JoinRoom{"r"});
    send(3, msg::JoinRoom{"r"});
    // View ids are tied to the participant number: 1001 belongs to participant 1 and 2001 to
    // participant 2. Each of the two owns one object, so the leave below can show that just the
    // leaver's goes.
    send(1, msg::CreateRequest{{1001, "Prefabs/PlayerRBoy", {}, {}, 0}});
    send(2, msg::CreateRequest{{2001, "Prefabs/PlayerBGirl", {}, {}, 0}});
    out.clear();

    send(1, msg::LeaveRoom{});
    EXPECT_EQ(out.all<msg::RoomLeft>(1).size(), 1u);
    for (ClientId id : {2u, 3u}) {
        // Exactly three messages, so view 2001, whose owner stays, is not destroyed. ASSERT also
        // guards the indexing that follows.
        ASSERT_EQ(out.count(id), 3u);
        // Destroyed first, then the leave, then the new master.
        EXPECT_EQ(std::get<msg::Destroyed>(out.inbox[id][0].second).view, 1001);
        EXPECT_EQ(std::get<msg::ParticipantLeft>(out.inbox[id][1].second).number, 1);
        EXPECT_EQ(std::get<msg::MasterChanged>(out.inbox[id][2].second).number, 2);
    }
    out.clear();
    send(3, msg::LeaveRoom{});  // not the master: no hand-over
    EXPECT_TRUE(out.all<msg::MasterChanged>(2).empty());
    EXPECT_EQ(service().roomCount(), 1u);
    service().disconnected(2);  // the last one goes: the room closes
    EXPECT_EQ(service().roomCount(), 0u);
}

// ---- calls ----

TEST_F(RoomServiceTest, CallsReachTheirTargetsStampedWithTheRealSender) {
    for (ClientId id = 1; id <= 3; ++id) hello(id);
    createRoom(1, "r", {true, true, 3, {}});
    send(2, msg::JoinRoom{"r"});
    send(3, msg::JoinRoom{"r"});
    struct Case {
        RpcTarget target;
        std::int32_t participant;
        std::set<ClientId> expected;
    };
    // Client 2 is the sender in each case. All therefore includes the sender itself, Others leaves
    // it out, and Master means client 1, who created the room.
    const Case cases[] = {
        {RpcTarget::All, 0, {1, 2, 3}},
        {RpcTarget::Others, 0, {1, 3}},
        {RpcTarget::Master, 0, {1}},
        {RpcTarget::Participant, 3, {3}},
        {RpcTarget::Participant, 9, {}},  // not in the room: dropped
    };
    for (const Case& c : cases) {
        out.clear();
        // View 5 is a scene view, so the call needs no object created beforehand. The request
        // carries no sender; the number checked below is put in by the service.
        send(2, msg::CallRequest{5, c.target, c.participant, "RPC_NewHealth", {std::int32_t{20}}});
        std::set<ClientId> reached;
        for (ClientId id : {1u, 2u, 3u}) {
            auto calls = out.all<msg::CallEvent>(id);
            if (calls.empty()) continue;
            reached.insert(id);
            EXPECT_EQ(calls[0].sender, 2);
            EXPECT_EQ(calls[0].args, std::vector<Value>{std::int32_t{20}});
        }
        EXPECT_EQ(reached, c.expected) << static_cast<int>(c.target);
    }
    out.clear();
    send(2, msg::CallRequest{3001, RpcTarget::Others, 0, "dojump", {}});  // no such object
    EXPECT_TRUE(out.all<msg::CallEvent>(1).empty());
}

TEST_F(RoomServiceTest, MasterCallsFollowTheHandOver) {
    for (ClientId id = 1; id <= 3; ++id) hello(id);
    createRoom(1, "r", {true, true, 3, {}});
    send(2, msg::JoinRoom{"r"});
    send(3, msg::JoinRoom{"r"});
    send(1, msg::LeaveRoom{});
    out.clear();
    // Client 1 has left, so participant 2 is now the master and is the one to receive the call.
    send(3, msg::CallRequest{5, RpcTarget::Master, 0, "RPC_LoadedGameScene", {ParticipantRef{3}}});
    EXPECT_EQ(out.all<msg::CallEvent>(2).size(), 1u);
    EXPECT_TRUE(out.all<msg::CallEvent>(3).empty());
}

// ---- objects, buffering and authority ----

TEST_F(RoomServiceTest, CreationsAreBufferedForLaterJoinersUntilDestroyed) {
    for (ClientId id = 1; id <= 4; ++id) hello(id);
    createRoom(1, "r", {true, true, 4, {}});
    send(2, msg::JoinRoom{"r"});
    send(1, msg::CreateRequest{{1001, "Prefabs/PlayerRBoy", {1, 2, 0}, {}, 0}});
    send(1, msg::CreateRequest{{1002, "Prefabs/Box", {}, {}, 0}});
    send(2, msg::CreateRequest{{2001, "Prefabs/PlayerBGirl", {}, {}, 0}});
    EXPECT_EQ(out.all<msg::Created>(2).size(), 2u);
    EXPECT_TRUE(out.all<msg::Created>(1).size() == 1u);  // nobody hears their own creation back

    send(3, msg::JoinRoom{"r"});
    auto objects = out.last<msg::RoomJoined>(3).objects;
    // A joiner gets the living objects inside RoomJoined, in order of creation: 1001, 1002, 2001.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].spawn.view, 1001);
    EXPECT_EQ(objects[0].owner, 1);
    EXPECT_EQ(objects[0].spawn.position, (Vec3{1, 2, 0}));
    EXPECT_EQ(objects[2].owner, 2);

    // Two ways for an object to leave the buffer: 1002 is destroyed explicitly, and 2001 goes with
    // its owner. Only 1001 is left for client 4.
    send(1, msg::DestroyRequest{1002});
    send(2, msg::LeaveRoom{});
    send(4, msg::JoinRoom{"r"});
    objects = out.last<msg::RoomJoined>(4).objects;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].spawn.view, 1001);
}

TEST_F(RoomServiceTest, OnlyOwnersCreateInTheirRangeStreamStateAndDestroy) {
    for (ClientId id = 1; id <= 3; ++id) hello(id);
    createRoom(1, "r", {true, true, 3, {}});
    send(2, msg::JoinRoom{"r"});
    send(3, msg::JoinRoom{"r"});
    send(2, msg::CreateRequest{{1005, "Prefabs/Fake", {}, {}, 0}});  // participant 1's range
    EXPECT_EQ(failureOf(2), ErrorCode::NotAllowed);
    send(2, msg::CreateRequest{{5, "Prefabs/Fake", {}, {}, 0}});  // a scene view
    EXPECT_EQ(failureOf(2), ErrorCode::NotAllowed);
    send(2, msg::CreateRequest{{2001, "Prefabs/PlayerBGirl", {}, {}, 0}});
    // 2002 lies in participant 2's range, so client 3 is refused although the id is not in use.
    send(3, msg::CreateRequest{{2002, "Prefabs/Fake", {}, {}, 0}});
    EXPECT_EQ(failureOf(3), ErrorCode::NotAllowed);
    out.clear();

    // State: the owner's reaches the others on the state channel; anyone else's is dropped.
    send(2, msg::StateRequest{2001, {Vec3{1, 2, 3}}});
    send(3, msg::StateRequest{2001, {Vec3{9, 9, 9}}});
    send(3, msg::StateRequest{7, {true}});  // scene view, not the master
    send(1, msg::StateRequest{7, {false}}); // scene view, the master
    auto states1 = out.all<msg::StateEvent>(1);
    // Just participant 2's state arrives: client 3's two attempts were dropped, and the master's
    // own scene state is not echoed to it.
    ASSERT_EQ(states1.size(), 1u);
    EXPECT_EQ(states1[0].sender, 2);
    EXPECT_EQ(states1[0].values, (std::vector<Value>{Vec3{1, 2, 3}}));
    EXPECT_EQ(out.inbox[1][0].first, kChannelState);
    auto states3 = out.all<msg::StateEvent>(3);
    // Client 3 gets the owner's state first, then the master's for scene view 7.
    ASSERT_EQ(states3.size(), 2u);
    EXPECT_EQ(states3[1].view, 7);
    EXPECT_TRUE(out.all<msg::StateEvent>(2).size() == 1u);  // the master's scene view state

    send(3, msg::DestroyRequest{2001});
    EXPECT_EQ(failureOf(3), ErrorCode::NotAllowed);
    EXPECT_TRUE(out.all<msg::Destroyed>(1).empty());
    send(1, msg::DestroyRequest{2001});  // the master may
    EXPECT_EQ(out.last<msg::Destroyed>(2).view, 2001);
    EXPECT_EQ(out.last<msg::Destroyed>(3).view, 2001);
}

// Nobody can use up the room's objects: the master still creates its own.
TEST_F(RoomServiceTest, EachMemberHasAShareOfTheRoomsObjects) {
    hello(1);
    hello(2);
    createRoom(1, "r", {true, true, 2, {}});
    send(2, msg::JoinRoom{"r"});
    // The room has two places and two members, so half of the room's limit is each one's share.
    // Client 2 uses exactly that many, from view 2001 up to 2000 + share, and the next request is
    // one too many.
    const auto share = static_cast<std::int32_t>(kMaxObjectsPerRoom / 2);
    for (std::int32_t i = 1; i <= share; ++i) send(2, msg::CreateRequest{{2000 + i, "Prefabs/Box", {}, {}, 0}});
    EXPECT_TRUE(out.all<msg::Failure>(2).empty());
    send(2, msg::CreateRequest{{2000 + share + 1, "Prefabs/Box", {}, {}, 0}});
    EXPECT_EQ(failureOf(2), ErrorCode::TooManyObjects);
    send(1, msg::CreateRequest{{1001, "Prefabs/PlayerRBoy", {}, {}, 0}});
    EXPECT_TRUE(out.all<msg::Failure>(1).empty());
    EXPECT_EQ(out.last<msg::Created>(2).object.spawn.view, 1001);
}

TEST_F(RoomServiceTest, RoomSettingsSceneAndColourAreTheMastersOtherPropertiesAnyones) {
    hello(1);
    hello(2);
    createRoom(1, "r");
    send(2, msg::JoinRoom{"r"});
    // UpdateRoom takes open first and visible second, the reverse of RoomOptions. An empty
    // optional leaves that setting as it is.
    send(2, msg::UpdateRoom{false, std::nullopt, {}});
    EXPECT_EQ(failureOf(2), ErrorCode::NotAllowed);
    send(2, msg::UpdateRoom{std::nullopt, std::nullopt, {{kSceneProperty, std::string("room2")}}});
    EXPECT_EQ(failureOf(2), ErrorCode::NotAllowed);
    send(2, msg::UpdateRoom{std::nullopt, std::nullopt, {{kRedProperty, false}}});
    EXPECT_EQ(failureOf(2), ErrorCode::NotAllowed);
    send(1, msg::UpdateRoom{std::nullopt, std::nullopt, {{kRedProperty, std::int32_t{1}}}});
    EXPECT_EQ(failureOf(1), ErrorCode::NotAllowed);  // the colour is a bool
    // Being the master does not excuse a wrong type, and none of the four refused updates was
    // announced to the room.
    EXPECT_TRUE(out.all<msg::RoomUpdated>(1).empty());

    send(2, msg::UpdateRoom{std::nullopt, std::nullopt, {{"note", false}}});
    send(1, msg::UpdateRoom{false, false, {{kSceneProperty, std::string("room2")}}});
    auto updates = out.all<msg::RoomUpdated>(2);  // the sender hears its own update too
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].sender, 2);
    EXPECT_EQ(updates[1].open, std::optional<bool>(false));
    hello(3);
    send(3, msg::JoinRoom{"r"});
    EXPECT_EQ(failureOf(3), ErrorCode::RoomClosed);

    send(2, msg::SetParticipantProperties{{{"Ping", std::int32_t{31}}}});
    auto ping = out.last<msg::ParticipantUpdated>(1);
    EXPECT_EQ(ping.number, 2);
    EXPECT_EQ(ping.properties.at("Ping"), Value(std::int32_t{31}));
}

// ---- lobby ----

TEST_F(RoomServiceTest, LobbyGetsTheListAndLaterChangesAfterTheInterval) {
    hello(1);
    hello(2);
    hello(9);
    createRoom(1, "a");
    createRoom(2, "hidden", {false, true, 2, {}});
    send(9, msg::JoinLobby{});
    EXPECT_EQ(out.all<msg::LobbyJoined>(9).size(), 1u);
    auto first = out.last<msg::RoomList>(9);
    EXPECT_TRUE(first.reset);
    ASSERT_EQ(first.rooms.size(), 1u);
    EXPECT_TRUE((first.rooms[0] == RoomInfo{"a", true, true, 1, 2}));

    // Starts the interval at `now`, so that the changes made next are held back and the times
    // below can be counted from here.
    service().flush(now);
    out.clear();
    hello(3);
    send(3, msg::JoinRoom{"a"});  // now full: still listed
    // Client 2 was alone in "hidden", so the room closes. Its name turns up in `removed` below
    // even though it was never listed to client 9.
    send(2, msg::LeaveRoom{});
    service().flush(now + config.roomListInterval / 2);
    EXPECT_TRUE(out.all<msg::RoomList>(9).empty());  // batched until the interval is over
    service().flush(now + config.roomListInterval);
    auto update = out.last<msg::RoomList>(9);
    EXPECT_FALSE(update.reset);
    ASSERT_EQ(update.rooms.size(), 1u);
    EXPECT_EQ(update.rooms[0].playerCount, 2);
    EXPECT_EQ(update.removed, std::vector<std::string>{"hidden"});

    out.clear();
    // The room still exists with both players inside; it is reported as removed only because it is
    // no longer visible.
    send(1, msg::UpdateRoom{std::nullopt, false, {}});  // hiding a room takes it off the list
    service().flush(now + config.roomListInterval * 3);
    EXPECT_EQ(out.last<msg::RoomList>(9).removed, std::vector<std::string>{"a"});
}

TEST_F(RoomServiceTest, LongListsComeInPartsEndingWithLast) {
    // Five more than fit in one message, so the list needs exactly two. The creators' ids start at
    // 100 to keep client 1 free as the one who reads the list.
    const int rooms = static_cast<int>(kMaxRoomsPerListMessage) + 5;
    for (int i = 0; i < rooms; ++i) {
        hello(100 + i);
        createRoom(100 + i, "room " + std::to_string(i));
    }
    hello(1);
    send(1, msg::JoinLobby{});
    auto parts = out.all<msg::RoomList>(1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts[0].reset);
    EXPECT_FALSE(parts[0].last);
    EXPECT_TRUE(parts[1].last);
    EXPECT_EQ(parts[0].rooms.size() + parts[1].rooms.size(), static_cast<std::size_t>(rooms));
}

// ---- bad input ----

TEST_F(RoomServiceTest, BadInputClosesOnlyTheSenderWithAReason) {
    hello(1);
    hello(2);
    hello(3);
    createRoom(1, "r");
    send(2, msg::JoinRoom{"r"});
    struct Case {
        const char* label;
        Bytes bytes;
        std::uint8_t channel;
        ErrorCode code;
    };
    // Encoded by hand because send() would put a StateRequest on the state channel, and the last
    // case needs it on the reliable one.
    Bytes state;
    ASSERT_TRUE(encode(ClientMessage{msg::StateRequest{1001, {true}}}, state));
    const Case cases[] = {
        {"garbage", Bytes{0xC1, 0x00, 0xFF}, kChannelReliable, ErrorCode::ProtocolError},
        {"oversized", Bytes(kMaxReliableBytes + 1, 0x90), kChannelReliable, ErrorCode::MessageTooLarge},
        {"oversized state", Bytes(kMaxStateBytes + 1, 0x90), kChannelState, ErrorCode::MessageTooLarge},
        {"state on the control channel", state, kChannelReliable, ErrorCode::ProtocolError},
    };
    ClientId next = 10;
    for (const Case& c : cases) {
        ClientId id = next++;
        hello(id);
        // Each bad client owns a room of its own, so the room count at the end shows whether
        // closing a client also removed it from its room.
        createRoom(id, std::string("bad ") + c.label);
        raw(id, c.bytes, c.channel);
        ASSERT_TRUE(out.closed.count(id)) << c.label;
        EXPECT_EQ(out.closed.at(id), c.code) << c.label;
        EXPECT_EQ(out.last<msg::Closing>(id).code, c.code) << c.label;
        // Taken after the Closing message has arrived, so an unchanged count means that the later
        // request got no reply at all.
        std::size_t before = out.count(id);
        send(id, msg::JoinLobby{});  // ignored from now on
        EXPECT_EQ(out.count(id), before) << c.label;
    }
    EXPECT_EQ(service().roomCount(), 1u);  // the closed clients' rooms went with them
    out.clear();
    send(1, msg::CallRequest{5, RpcTarget::Others, 0, "still", {}});
    EXPECT_EQ(out.all<msg::CallEvent>(2).size(), 1u);
    EXPECT_FALSE(out.closed.count(1) || out.closed.count(2) || out.closed.count(3));
}

// ---- holding the service ----

TEST_F(RoomServiceTest, SilentConnectionsMakeRoomAndTimeOut) {
    config.maxConnectionsPerAddress = 3;
    config.helloTimeout = std::chrono::seconds(5);
    // Same host with different ports: the cap counts connections by host, so these three use it
    // up. Client 1 then completes its handshake, while 2 and 3 stay silent.
    for (ClientId id = 1; id <= 3; ++id) service().connected(id, "10.1.1.1:" + std::to_string(id), now);
    send(1, msg::Hello{kProtocolVersion, kDefaultAppId, "1", ""});
    // Over the cap: the oldest still in its handshake (2) makes room, not the ready one.
    service().connected(4, "10.1.1.1:4", now);
    EXPECT_EQ(out.closed.at(2), ErrorCode::TooManyConnections);
    EXPECT_FALSE(out.closed.count(1) || out.closed.count(4));
    service().connected(5, "10.2.2.2:1", now);  // another address is not counted with it

    now += std::chrono::seconds(4);
    service().flush(now);
    EXPECT_FALSE(out.closed.count(3));
    // Four seconds plus one reaches the five-second limit exactly, and that already counts as
    // expired.
    now += std::chrono::seconds(1);
    service().flush(now);
    for (ClientId id : {3u, 4u, 5u}) EXPECT_EQ(out.closed.at(id), ErrorCode::HandshakeTimeout) << id;
    EXPECT_FALSE(out.closed.count(1));

    // Every connection of the address ready: a newcomer is refused.
    for (ClientId id : {2u, 3u, 4u}) service().disconnected(id);
    // With client 1 these make three ready connections. None is left in its handshake to give way,
    // so client 8 itself is turned away.
    for (ClientId id = 6; id <= 7; ++id) {
        service().connected(id, "10.1.1.1:" + std::to_string(id), now);
        send(id, msg::Hello{kProtocolVersion, kDefaultAppId, "1", ""});
    }
    service().connected(8, "10.1.1.1:8", now);
    EXPECT_EQ(out.closed.at(8), ErrorCode::TooManyConnections);
}

TEST_F(RoomServiceTest, ARateLimitedAddressIsRefusedForItsBackOff) {
    config.rates = {100, 20, 1e9, 1e9};
    config.rateLimitBackoff = std::chrono::seconds(10);
    service().connected(1, "10.1.1.1:1", now);
    send(1, msg::Hello{kProtocolVersion, kDefaultAppId, "1", ""});
    // The clock stands still, so no allowance is regained between messages. The bound of 50 keeps
    // the loop finite if the limit never acts, and the assertion below then fails.
    for (int i = 0; i < 50 && !out.closed.count(1); ++i) send(1, msg::SetParticipantProperties{{{"n", i}}});
    ASSERT_EQ(out.closed.at(1), ErrorCode::RateLimited);
    service().disconnected(1);
    for (ClientId id = 2; id < 12; ++id) {  // ten reconnections at once
        service().connected(id, "10.1.1.1:" + std::to_string(id), now);
        // Refused on connecting, before any Hello, although the ids and ports are new: the
        // back-off belongs to the address.
        EXPECT_EQ(out.closed.at(id), ErrorCode::RateLimited) << id;
        service().disconnected(id);
    }
    // Client 11 is the last of the ten, and the wait it is told is still the configured ten
    // seconds, so repeated attempts have not added to it.
    EXPECT_NE(out.last<msg::Closing>(11).message.find("retry in 10 s"), std::string::npos);
    hello(50);  // others are not held back
    EXPECT_FALSE(out.closed.count(50));
    now += std::chrono::seconds(10);
    service().flush(now);
    service().connected(12, "10.1.1.1:12", now);
    send(12, msg::Hello{kProtocolVersion, kDefaultAppId, "1", ""});
    EXPECT_FALSE(out.closed.count(12));
    EXPECT_EQ(out.all<msg::Welcome>(12).size(), 1u);
}

TEST_F(RoomServiceTest, AFloodingClientIsClosedAndTheOthersGoOn) {
    config.rates = {100, 20, 1e9, 1e9};
    hello(1);
    hello(2);
    hello(3);
    createRoom(1, "quiet");
    send(2, msg::JoinRoom{"quiet"});
    createRoom(3, "noisy");
    for (int i = 0; i < 50 && !out.closed.count(3); ++i) send(3, msg::SetParticipantProperties{{{"n", i}}});
    EXPECT_EQ(out.closed.at(3), ErrorCode::RateLimited);

    // Within the rate a client is never closed: 100 a second for two seconds.
    for (int i = 0; i < 200; ++i) {
        now += std::chrono::milliseconds(10);
        // Client 1 is the master and view 5 a scene view, so this state is permitted. One message
        // per 10 ms makes 200 in two seconds, and all of them must reach client 2.
        send(1, msg::StateRequest{5, {std::int32_t{i}}});
    }
    EXPECT_FALSE(out.closed.count(1));
    EXPECT_EQ(out.all<msg::StateEvent>(2).size(), 200u);
}

}  // namespace
}  // namespace ef::net
