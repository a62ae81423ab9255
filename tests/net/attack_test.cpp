// The room service attacked by raw protocol clients over ENet on 127.0.0.1: a
// real emberfrost-server process for every case, and an honest room of two
// game clients that must play on undisturbed. Each case prints its outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "net/protocol/room_properties.h"
#include "net/protocol/seal.h"
#include "net/protocol/text_rules.h"
#include "tests/net/raw_client.h"
#include "tests/net/server_process_fixture.h"

namespace ef::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::Peer;
using testing_support::RawClient;
using Clock = std::chrono::steady_clock;
using AttackTest = testing_support::ServerProcessTest;

// ---- the cases: each returns its outcome, checking it as it goes ----

std::string hugeFloats(AttackTest& t) {
    auto eve = t.member();
    eve->send(msg::UpdateRoom{std::nullopt, std::nullopt, {{"big", 1e10f}}});
    // 3.0f is a whole number, so the comparison with floats below also covers a value that could
    // pass for an integer on the way.
    eve->send(msg::CallRequest{1, RpcTarget::Others, 0, "f", {1e10f, 3.0f}});
    EXPECT_TRUE(t.pump([&] { return t.bo->client.room()->properties.count("big") && !t.bo->rec.calls.empty(); }));
    EXPECT_EQ(t.bo->client.room()->properties.at("big"), Value(1e10f));
    EXPECT_EQ(t.bo->rec.calls.at(0).args, (std::vector<Value>{1e10f, 3.0f}));
    // Cy was absent when the update went out, so it can know the property only from the room state
    // handed to a joiner.
    Peer& cy = t.connect("Cy");  // joins the room whose property is 1e10
    EXPECT_TRUE(cy.client.joinRoom("Duo"));
    EXPECT_TRUE(t.pump([&] { return cy.client.inRoom(); }));
    EXPECT_EQ(cy.client.room()->properties.at("big"), Value(1e10f));
    return "arrive as floats; nobody disconnected, a joiner stays";
}

std::string silentConnections(AttackTest& t) {
    std::atomic<bool> stop{false};
    std::atomic<int> connected{0};
    // The idle connections are serviced on a thread of their own while the main thread pumps the
    // honest clients. The ENet host is created, used and destroyed there, since ENet does not
    // guard a host against use from two threads; only the two atomics are shared.
    std::thread silent([&] {
        // One peer slot for each of the 1030 attempts; without a free slot enet_host_connect gives
        // no connection.
        ENetHost* host = enet_host_create(nullptr, 1030, kChannelCount, 0, 0);
        ENetAddress address;
        resolveAddress("127.0.0.1", t.port(), address);
        for (int i = 0; i < 1030; ++i) enet_host_connect(host, &address, kChannelCount, 0);
        ENetEvent event;
        while (!stop)
            if (enet_host_service(host, &event, 1) > 0) {
                // ENet reports this only after its handshake is complete, so the count holds
                // connections that were made, not those merely tried. A received packet belongs to
                // the receiver, which has to destroy it.
                if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
        enet_host_destroy(host);
    });
    EXPECT_TRUE(t.pump([&] { return connected >= 32; }));
    // A condition that is never true turns pump into a wait of the given length, during which more
    // connections can arrive.
    t.pump([] { return false; }, 500ms);
    auto begin = Clock::now();
    Peer& cy = t.connect("Cy");
    EXPECT_TRUE(cy.client.joinRoom("Duo"));
    // Once Cy is in the room, each pass sends the call again until Ana has recorded one. The clock
    // started before Cy connected, so the 5 s cover connecting, joining and the first call.
    bool played = t.pump([&] {
        if (!cy.client.inRoom()) return false;
        cy.client.call(1, "hi", RpcTarget::Others);
        return !t.ana->rec.calls.empty();
    });
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // The flag has to be set before the join, or the thread would loop on and the join never
    // return. Leaving the function earlier with the thread still running would end the process in
    // std::terminate.
    stop = true;
    silent.join();
    EXPECT_TRUE(played);
    EXPECT_LT(seconds, 5.0);
    char outcome[128];
    std::snprintf(outcome, sizeof outcome, "%d connections made; a new player played after %.2f s", connected.load(),
                  seconds);
    return outcome;
}

std::string rateLimitedReconnects(AttackTest& t) {
    auto flood = t.raw("flood");
    for (int i = 0; i < 600 && !flood->closed(); ++i) {
        flood->send(msg::SetParticipantProperties{{{"n", i}}});
        flood->service();
    }
    // The close carries its reason as a number, so this tells a rate-limit close from any other.
    EXPECT_EQ(flood->waitClosed(), static_cast<std::uint32_t>(ErrorCode::RateLimited));
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        RawClient again(t.port());
        // The refusal may come before the connection is up, in which case no hello is sent. An
        // attempt counts only if it was closed as RateLimited and no Welcome arrived first.
        if (again.waitConnected()) again.hello();
        if (again.waitClosed() == static_cast<std::uint32_t>(ErrorCode::RateLimited) && !again.has<msg::Welcome>())
            ++refused;
    }
    EXPECT_EQ(refused, 10);
    return std::to_string(refused) + " of 10 reconnections refused during the back-off";
}

std::string memberSetsTheColour(AttackTest& t) {
    auto eve = t.member();
    eve->send(msg::UpdateRoom{std::nullopt, std::nullopt, {{kRedProperty, false}}});
    EXPECT_TRUE(eve->waitUntil([&] { return eve->failure(msg::UpdateRoom::kOp) != ErrorCode::None; }));
    EXPECT_EQ(eve->failure(msg::UpdateRoom::kOp), ErrorCode::NotAllowed);
    // Leaves time for a wrongly forwarded update to reach Ana; checked at once, the old colour
    // could still be there simply because nothing had arrived yet.
    t.pump([] { return false; }, 200ms);
    EXPECT_EQ(t.ana->client.room()->properties.at(kRedProperty), Value(true));
    return "refused with NotAllowed; the master's colour stays";
}

std::string memberFillsTheObjectBudget(AttackTest& t) {
    auto eve = t.member();
    const std::int32_t number = eve->all<msg::RoomJoined>().at(0).local;
    int created = 0;
    // Each participant has its own block of view ids: for number 3 the loop runs from 3 *
    // kViewIdsPerParticipant + 1 up to the last id before the block of number 4. Ids from Eve's
    // own block leave the object budget as the thing that stops her.
    for (std::int32_t k = 1; k < kViewIdsPerParticipant; ++k) {
        eve->send(msg::CreateRequest{{number * kViewIdsPerParticipant + k, "Prefabs/Box", {}, {}, 0}});
        if (k % 50 == 0) t.pump([] { return false; }, 10ms);  // within the rate
    }
    EXPECT_TRUE(eve->waitUntil([&] { return eve->failure(msg::CreateRequest::kOp) == ErrorCode::TooManyObjects; }));
    EXPECT_TRUE(t.pump([&] {
        created = static_cast<int>(t.bo->rec.created.size());
        return created >= static_cast<int>(kMaxObjectsPerRoom / 4);
    }));
    // Created after Eve has hit her limit, so it shows that the limit is counted per participant
    // and leaves room for the others.
    const ViewId own = t.ana->client.instantiate("Prefabs/PlayerRBoy", {-4, 1, 0}, {});
    EXPECT_TRUE(t.pump([&] {
        return std::any_of(t.bo->rec.created.begin(), t.bo->rec.created.end(),
                           [&](const CreateInfo& c) { return c.view == own; });
    }));
    EXPECT_TRUE(eve->all<msg::Closing>().empty());
    // Counted again by owner, because Bo's list now also holds Ana's character and the first count
    // took in every object.
    created = static_cast<int>(std::count_if(t.bo->rec.created.begin(), t.bo->rec.created.end(),
                                             [&](const CreateInfo& c) { return c.owner == number; }));
    EXPECT_EQ(created, static_cast<int>(kMaxObjectsPerRoom / 4));  // a room of four
    return "stopped at its share (" + std::to_string(created) + " of " + std::to_string(kMaxObjectsPerRoom) +
           "); the master still creates its character";
}

std::string duplicateNicknames(AttackTest& t) {
    auto eve = t.member("Eve");
    eve->send(msg::SetNickname{"Ana"});
    // Both clients connect with these names without trouble; the clash matters only on entering a
    // room where the name is in use, so the refusal is expected as the answer to the join.
    auto twin = t.raw("Ana ");  // the master's name with a trailing space
    twin->send(msg::JoinRoom{"Duo"});
    auto hidden = t.raw("A\xE2\x80\x8Dna");  // with a joiner inside
    hidden->send(msg::JoinRandom{});
    EXPECT_TRUE(eve->waitUntil([&] { return eve->failure(msg::SetNickname::kOp) != ErrorCode::None; }));
    EXPECT_TRUE(twin->waitUntil([&] { return twin->failure(msg::JoinRoom::kOp) != ErrorCode::None; }));
    EXPECT_TRUE(hidden->waitUntil([&] { return hidden->failure(msg::JoinRandom::kOp) != ErrorCode::None; }));
    EXPECT_EQ(eve->failure(msg::SetNickname::kOp), ErrorCode::NameTaken);
    EXPECT_EQ(twin->failure(msg::JoinRoom::kOp), ErrorCode::NameTaken);
    EXPECT_EQ(hidden->failure(msg::JoinRandom::kOp), ErrorCode::NameTaken);  // not NoMatchFound
    t.pump([] { return false; }, 200ms);
    for (const Participant* p : t.ana->client.participants()) {
        // Number 1 is Ana herself. The others are compared by nameKey, not by raw nickname, so a
        // variant such as "Ana " would be caught too.
        if (p->number == 1) continue;
        EXPECT_NE(nameKey(p->nickname), "Ana") << p->number;
    }
    return "rename, join and join-random refused with NameTaken";
}

std::string lookalikeRoomNames(AttackTest& t) {
    auto mallory = t.raw("Mallory");
    // Two different rules apply here: a trailing space is disregarded, so the name equals the
    // existing "Duo", while invisible and direction-changing characters make a name invalid
    // whatever rooms exist.
    mallory->send(msg::CreateRoom{"Duo ", {}});
    EXPECT_TRUE(mallory->waitUntil([&] { return mallory->failure(msg::CreateRoom::kOp) != ErrorCode::None; }));
    EXPECT_EQ(mallory->failure(msg::CreateRoom::kOp), ErrorCode::RoomExists);
    // The failure is looked up among the received messages, so the old RoomExists would satisfy
    // the next wait before the new answer came.
    mallory->received.clear();
    mallory->send(msg::CreateRoom{"Duo\xE2\x80\x8B", {}});
    EXPECT_TRUE(mallory->waitUntil([&] { return mallory->failure(msg::CreateRoom::kOp) != ErrorCode::None; }));
    EXPECT_EQ(mallory->failure(msg::CreateRoom::kOp), ErrorCode::InvalidName);
    mallory->received.clear();
    // After the override the letters "ouD" are displayed from right to left and read as "Duo".
    mallory->send(msg::CreateRoom{"\xE2\x80\xAE" "ouD", {}});  // right-to-left override
    EXPECT_TRUE(mallory->waitUntil([&] { return mallory->failure(msg::CreateRoom::kOp) != ErrorCode::None; }));
    EXPECT_EQ(mallory->failure(msg::CreateRoom::kOp), ErrorCode::InvalidName);
    return "\"Duo \" refused as RoomExists, zero-width space and bidi override as InvalidName";
}

// Someone who sees a member's datagrams (a shared Wi-Fi) sends state stamped as
// that member into its connection: unsealed, sealed under another key, a seen
// one altered, a seen one again.
std::string forgedDatagrams(AttackTest& t) {
    auto eve = t.member("Eve");
    const ViewId view = eve->all<msg::RoomJoined>().at(0).local * kViewIdsPerParticipant + 1;
    eve->send(msg::CreateRequest{{view, "Prefabs/PlayerBGirl", {}, {}, 0}});
    // States are sent only once Ana knows the view and its owner, so a missing state cannot be
    // blamed on an unknown view.
    EXPECT_TRUE(t.pump([&] { return t.ana->client.ownerOf(view) != 0; }));
    // The x coordinate marks where a state came from: 1 is Eve's first, 99 the forged one and 2
    // her genuine next one.
    auto stateAt = [&](float x) {
        return std::any_of(t.ana->rec.states.begin(), t.ana->rec.states.end(), [&](const auto& s) {
            return s.first == view && s.second == std::vector<Value>{Vec3{x, 1, 0}};
        });
    };
    eve->send(msg::StateRequest{view, {Vec3{1, 1, 0}}});
    EXPECT_TRUE(t.pump([&] { return stateAt(1); }));
    // A copy of the sealed bytes as they were sent, kept for the altered and the replayed
    // datagram; Eve's later sends do not change it.
    const Bytes seen = eve->lastSealed;

    Bytes forged;
    encode(ClientMessage{msg::StateRequest{view, {Vec3{99, 1, 0}}}}, forged);
    // Two fresh key pairs that have no part in Eve's connection: the result is properly sealed,
    // but under a key the server does not share with her.
    KeyPair strangerKeys, otherKeys;
    Seal stranger = *Seal::agree(Seal::Side::Client, strangerKeys, otherKeys.publicKey());
    Bytes sealedByStranger;
    for (int i = 0; i < 10; ++i) eve->sendRaw(forged, kChannelState);
    for (int i = 0; i < 10; ++i) {
        stranger.seal(kChannelState, forged, sealedByStranger);
        eve->sendRaw(sealedByStranger, kChannelState);
    }
    Bytes altered = seen;
    // Flips a single bit within the first kOverhead bytes and leaves the rest of the genuine
    // datagram as it was.
    altered[Seal::kOverhead / 2] ^= 0x40;
    eve->sendRaw(altered, kChannelState);
    eve->sendRaw(seen, kChannelState);  // replayed

    eve->send(msg::StateRequest{view, {Vec3{2, 1, 0}}});  // the member's own next state
    EXPECT_TRUE(t.pump([&] { return stateAt(2); }));
    // 10 unsealed, 10 under the other key, 1 altered and 1 replayed make 22. Waiting for the count
    // before looking for x = 99 ensures that the server has already dealt with them.
    EXPECT_TRUE(t.pump([&] { return t.unauthenticDropped() >= 22; }, 3000ms));
    EXPECT_FALSE(stateAt(99));
    EXPECT_TRUE(eve->all<msg::Closing>().empty());
    return "0 of 22 taken (" + std::to_string(t.unauthenticDropped()) +
           " counted as unauthentic); the member's own next state arrives";
}

// The name labels both the test trace and the printed line, the flags are passed on to start, and
// run returns the outcome text.
struct Attack {
    const char* name;
    std::vector<std::string> flags;
    std::string (*run)(AttackTest&);
};

class AttackTable : public AttackTest {};

TEST_F(AttackTable, EveryAttackIsRefusedAndTheHonestRoomPlaysOn) {
    const Attack attacks[] = {
        {"a float 1e10 in a room property and a call", {}, hugeFloats},
        {"1,030 connections that never say hello", {}, silentConnections},
        {"a rate-limited client reconnects at once, ten times", {}, rateLimitedReconnects},
        {"a member sets the master's colour \"red\"", {}, memberSetsTheColour},
        {"a member fills the room's object budget", {}, memberFillsTheObjectBudget},
        {"members take the master's nickname", {}, duplicateNicknames},
        {"rooms named like \"Duo\" beside it", {}, lookalikeRoomNames},
        {"20 forged, an altered and a replayed datagram in a member's connection", {"--stats-interval", "1"},
         forgedDatagrams},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        start(attack.flags);
        // A fatal failure inside start leaves only start itself, so without this check the case
        // would run without a working server or room.
        if (HasFatalFailure()) return;
        std::string outcome = attack.run(*this);
        // Asked of the same server right after the case, before the next start, so any lasting
        // damage shows up under this case's name.
        EXPECT_TRUE(honestRoomPlays());
        std::printf("attack | %s | %s\n", attack.name, outcome.c_str());
    }
}

}  // namespace
}  // namespace ef::net
