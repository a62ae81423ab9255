// Three emberfrost-server processes sharing one room directory in a real
// redis-server, all on 127.0.0.1, and game clients sent between them.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <regex>

#include "net/redis/redis_directory.h"
#include "tests/child_process.h"
#include "tests/net/client_fixture.h"
#include "tests/net/raw_client.h"
#include "tests/net/redis_process.h"

namespace ef::net::testing_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both times are text because they go straight onto the server's command line. They are short so
// that a test can wait for them to run out.
constexpr const char* kTtl = "1.5";   // seconds a killed process's rooms stay listed
constexpr const char* kSeatTtl = "1";  // seconds a redirected client has to claim its seat
// An upper limit for waiting: 1.5 s for the time-to-live leaves 2.5 s for the rest.
constexpr auto kGone = 4s;             // the time-to-live, a directory read and a list update

// Each test gets its own redis-server and three server processes, so no room or token carries over
// to the next. Game clients live in peers_ and move when pump() runs; raw clients belong to the
// helper that made them and are driven by their own waits.
class ClusterTest : public testing::Test {
protected:
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files.
    ClusterTest() : dir_(fs::temp_directory_path() / ("ef-cluster-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        redis_ = std::make_unique<RedisProcess>(dir_);
    }
    ~ClusterTest() override {
        // Taken down from the outside in: clients, servers, Redis, and last the directory that
        // holds their output.
        peers_.clear();
        for (auto& s : servers_) s.reset();
        redis_.reset();
        fs::remove_all(dir_);
    }
    void SetUp() override {
        // Redis has to be up first, because each server is expected to report below that it has
        // joined the directory kept there.
        ASSERT_TRUE(redis_->start()) << redis_->output();
        for (std::size_t i = 0; i < servers_.size(); ++i) {
            // The port is picked before the process starts, since the same number also goes into
            // its public address. The clients connect over UDP, hence the datagram socket type.
            ports_[i] = static_cast<std::uint16_t>(freePort(SOCK_DGRAM));
            const std::string port = std::to_string(ports_[i]);
            servers_[i] = std::make_unique<test::Process>(
                std::vector<std::string>{EF_SERVER_BIN, "--port", port, "--stats-interval", "0", "--cluster",
                                         redis_->url(), "--public-address", "127.0.0.1:" + port, "--cluster-ttl", kTtl,
                                         "--seat-ttl", kSeatTtl},
                dir_ / ("server-" + std::to_string(i) + ".out"));
            // Waits for the log line before the next server is started, so a test begins with all
            // three in the directory.
            ASSERT_TRUE(servers_[i]->waitFor("joins the room directory", Clock::now() + 10s)) << servers_[i]->output();
        }
    }

    // A game client in the lobby of server `i` (0: A, 1: B, 2: C).
    Peer& connect(std::size_t i, const std::string& nickname) {
        Peer& p = *peers_.emplace_back(std::make_unique<Peer>());
        p.client.setNickname(nickname);
        ClientSettings settings;
        settings.port = ports_[i];
        settings.timeoutMs = 3000;
        // EXPECT and not ASSERT: a fatal assertion returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(p.client.connect(settings, "1"));
        EXPECT_TRUE(pump([&] { return p.client.inLobby(); })) << nickname << " did not reach the lobby";
        return p;
    }
    std::unique_ptr<RawClient> raw(std::size_t i, const std::string& nickname) {
        auto r = std::make_unique<RawClient>(ports_[i]);
        EXPECT_TRUE(r->join(nickname)) << nickname;
        return r;
    }
    // The seat a raw client on server `i` is sent on with when it asks for room `name`.
    msg::Redirect redirectFor(std::size_t i, const std::string& name) {
        // A game client would follow the redirect on its own and use up the token. A raw client
        // just receives it, which leaves the token for the test to spend.
        auto r = raw(i, "Scout");
        r->send(msg::JoinRoom{name});
        EXPECT_TRUE(r->waitUntil([&] { return r->has<msg::Redirect>(); })) << "no redirect for " << name;
        // Without a redirect an empty one is returned, so the caller goes on and fails at its own
        // checks instead of reading from an empty list.
        return r->has<msg::Redirect>() ? r->all<msg::Redirect>().back() : msg::Redirect{};
    }
    // A raw client on server `i` that claims `token`: the code of the refusal, None when seated.
    ErrorCode claim(std::size_t i, const std::string& token, const std::string& nickname) {
        // Every claim comes over a fresh connection, so a refusal depends on the token and not on
        // what an earlier claimant did with its connection.
        auto r = raw(i, nickname);
        r->send(msg::ClaimSeat{token});
        r->waitUntil([&] { return r->has<msg::RoomJoined>() || r->has<msg::Failure>(); });
        return r->has<msg::RoomJoined>() ? ErrorCode::None : r->failure(msg::ClaimSeat::kOp);
    }
    static bool lists(const Peer& p, const std::string& room) {
        // Looks at the list the client last received, so the answer changes only while the client
        // is being pumped.
        const auto& list = p.client.roomList();
        return std::any_of(list.begin(), list.end(), [&](const RoomInfo& r) { return r.name == room; });
    }
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return pumpPeers(peers_, done, limit);
    }
    // Ana creates "Duo" through A, where it stays (nobody else is connected),
    // and A has published it.
    Peer& duoOnA() {
        Peer& ana = connect(0, "Ana");
        EXPECT_TRUE(ana.client.createRoom("Duo", RoomOptions{true, true, 4, {}}));
        EXPECT_TRUE(pump([&] { return ana.client.inRoom(); })) << servers_[0]->output();
        // Ana can be in the room before the other processes are able to find it, so the directory
        // itself is asked.
        EXPECT_TRUE(pump([&] { return inDirectory("Duo"); }));
        return ana;
    }
    bool inDirectory(const std::string& room) {
        RedisAddress address;
        RedisAddress::parse(redis_->url(), address);
        // Asks Redis over a connection of its own, independent of what any server believes.
        RedisDirectory directory(address);
        std::optional<DirectoryRoom> found;
        // Rooms are grouped by application id and version, joined by a newline; the 1 is the
        // version that connect() passes. A failed lookup and an absent room both give false, so a
        // caller that pumps simply tries again.
        return directory.findRoom(std::string(kDefaultAppId) + "\n1", room, found) && found;
    }
    // A call each way between two clients in one room arrives.
    bool callsArrive(Peer& a, Peer& b) {
        // The counts are taken before sending, so calls left from an earlier round cannot satisfy
        // the wait and the check can be repeated within a test.
        std::size_t atA = a.rec.calls.size(), atB = b.rec.calls.size();
        a.client.call(1, "ping", RpcTarget::Others);
        b.client.call(1, "pong", RpcTarget::Others);
        return pump([&] { return a.rec.calls.size() > atA && b.rec.calls.size() > atB; });
    }
    std::string output(std::size_t i) const { return servers_[i] ? servers_[i]->output() : std::string(); }

    fs::path dir_;
    std::unique_ptr<RedisProcess> redis_;
    std::array<std::unique_ptr<test::Process>, 3> servers_;
    std::array<std::uint16_t, 3> ports_{};
    std::vector<std::unique_ptr<Peer>> peers_;
};

TEST_F(ClusterTest, ARoomCreatedThroughOneProcessIsListedJoinedAndPlayedThroughTheOthers) {
    Peer& ana = duoOnA();
    Peer& bo = connect(1, "Bo");
    Peer& cy = connect(2, "Cy");
    ASSERT_TRUE(pump([&] { return lists(bo, "Duo") && lists(cy, "Duo"); })) << "Duo is not listed through B and C";

    // By name: Cy follows the room from C to A on its own.
    ASSERT_TRUE(cy.client.joinRoom("Duo"));
    // Checks both ends: Cy believes it is in the room, and Ana, connected to A, counts it.
    ASSERT_TRUE(pump([&] { return cy.client.inRoom() && ana.client.playerCount() == 2; })) << output(2);
    EXPECT_EQ(cy.client.room()->name, "Duo");
    EXPECT_TRUE(ana.rec.has("entered 2"));
    EXPECT_TRUE(callsArrive(ana, cy));
    // State streams from Ana's object reach Cy.
    ana.rec.writer = [](ViewId, StateStream& s) {
        std::int32_t step = 7;
        s.serialize(step);
    };
    const ViewId view = ana.client.instantiate("P", {}, {});
    ana.client.observe(view);
    ASSERT_TRUE(pump([&] { return !cy.rec.states.empty(); }));
    EXPECT_EQ(cy.rec.states.back().first, view);

    // At random: Bo from B.
    ASSERT_TRUE(bo.client.joinRandomRoom());
    // Three players mean Ana, Cy and Bo share one room, although each of them first connected to a
    // different process.
    ASSERT_TRUE(pump([&] { return bo.client.inRoom() && ana.client.playerCount() == 3; })) << output(1);
    EXPECT_EQ(bo.client.room()->name, "Duo");
    EXPECT_TRUE(callsArrive(bo, cy));

    // A name nobody holds is not found anywhere.
    Peer& dee = connect(2, "Dee");
    ASSERT_TRUE(dee.client.joinRoom("Nowhere"));
    ASSERT_TRUE(pump([&] { return dee.rec.has("join failed room not found"); }));
}

TEST_F(ClusterTest, ACreateGoesToTheLeastLoadedProcess) {
    Peer& ana = duoOnA();
    // With Ana and Cy these five make seven clients on A and none on B or C, so A is clearly the
    // most loaded.
    for (const char* idle : {"Bo", "Di", "Ed", "Fe", "Gi"}) connect(0, idle);
    Peer& cy = connect(0, "Cy");
    pump([] { return false; }, 300ms);  // A's load reaches the directory
    ASSERT_TRUE(cy.client.createRoom("Far", RoomOptions{true, true, 2, {}}));
    ASSERT_TRUE(pump([&] { return cy.client.inRoom(); })) << output(0);
    // Cy is told that it created the room, just as if the room had been made on the process it
    // asked.
    EXPECT_TRUE(cy.rec.has("created"));
    // The servers' logs show where the room ended up. B and C are equally idle, so either may be
    // chosen, but exactly one must have it: for two bools, != is an exclusive or.
    const bool onB = output(1).find("room created: Far") != std::string::npos;
    const bool onC = output(2).find("room created: Far") != std::string::npos;
    EXPECT_TRUE(onB != onC) << "Far is on B or on C";
    // The name is the cluster's: no second "Far" through any process.
    ASSERT_TRUE(ana.client.leaveRoom());
    // Ana has to be out of "Duo" and back in the lobby before asking for another room.
    ASSERT_TRUE(pump([&] { return ana.client.inLobby(); }));
    ASSERT_TRUE(ana.client.createRoom("Far", RoomOptions{}));
    ASSERT_TRUE(pump([&] { return ana.rec.has("create failed room exists"); }));
}

TEST_F(ClusterTest, OnlyAPresentedUnexpiredTokenForTheRoomGetsTheSeat) {
    duoOnA();
    const msg::Redirect good = redirectFor(2, "Duo");
    // The redirect names A by the public address it was started with, and op tells which request
    // it answers.
    EXPECT_EQ(good.address, "127.0.0.1:" + std::to_string(ports_[0]));
    EXPECT_EQ(good.op, msg::JoinRoom::kOp);
    // The token has the proper length, so it must be refused for being unknown and not for its
    // size.
    EXPECT_EQ(claim(0, std::string(kSeatTokenBytes, 'a'), "Forger"), ErrorCode::SeatReleased) << "forged";
    EXPECT_EQ(claim(0, good.token, "Eli"), ErrorCode::None);
    // A token is good for one claim; Eli has spent it.
    EXPECT_EQ(claim(0, good.token, "Fay"), ErrorCode::SeatReleased) << "reused";

    const msg::Redirect elsewhere = redirectFor(2, "Duo");
    EXPECT_EQ(claim(1, elsewhere.token, "Gus"), ErrorCode::SeatReleased) << "presented to another process";
    // The failed attempt at B used the token up, so it no longer works at A, where it would have
    // been valid.
    EXPECT_EQ(claim(0, elsewhere.token, "Gus"), ErrorCode::SeatReleased) << "taken by that attempt";

    const msg::Redirect late = redirectFor(2, "Duo");
    // Longer than the one second a seat is kept, so the token runs out without having been
    // presented.
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(claim(0, late.token, "Hal"), ErrorCode::SeatReleased) << "expired";
}

TEST_F(ClusterTest, AKilledProcesssRoomsLeaveTheListWithinTheTimeToLive) {
    Peer& bo = connect(1, "Bo");
    // Created while Bo is the only client, as with "Duo", so that the room lives on B, the process
    // killed below.
    ASSERT_TRUE(bo.client.createRoom("Lone", RoomOptions{true, true, 2, {}}));
    ASSERT_TRUE(pump([&] { return bo.client.inRoom(); }));
    Peer& ana = connect(0, "Ana");
    Peer& cy = connect(2, "Cy");
    ASSERT_TRUE(pump([&] { return lists(ana, "Lone") && lists(cy, "Lone"); }));
    // SIGKILL cannot be caught, so B has no chance to withdraw its room. The entry goes only when
    // its time-to-live has passed.
    servers_[1]->signal(SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(pump([&] { return !lists(ana, "Lone") && !lists(cy, "Lone"); },
                     std::chrono::duration_cast<std::chrono::milliseconds>(kGone)));
    // The lower limit is 1 s and not 1.5 s because the time-to-live runs from the last renewal,
    // which came before the kill; up to half a second of it may already have passed.
    EXPECT_GE(Clock::now() - killed, 1s) << "gone before its time-to-live";
}

TEST_F(ClusterTest, WithRedisAwayRoomsPlayOnAndCreatesFailUntilItIsBack) {
    Peer& ana = duoOnA();
    Peer& cy = connect(2, "Cy");
    ASSERT_TRUE(cy.client.joinRoom("Duo"));
    ASSERT_TRUE(pump([&] { return cy.client.inRoom(); }));
    Peer& bo = connect(1, "Bo");

    redis_->stop();
    // A room lives in its server process, so play inside it does not need the directory. A create
    // does, because its name must be unique across the cluster.
    EXPECT_TRUE(callsArrive(ana, cy));
    ASSERT_TRUE(bo.client.createRoom("New", RoomOptions{}));
    ASSERT_TRUE(pump([&] { return bo.rec.has("create failed room directory unavailable"); })) << output(1);
    EXPECT_TRUE(servers_[1]->waitFor("room directory unreachable", Clock::now() + 2s));
    // Asked again after the failed create and the reported outage, to show that noticing the loss
    // does not disturb the running room.
    EXPECT_TRUE(callsArrive(ana, cy));

    ASSERT_TRUE(redis_->start()) << redis_->output();
    // The server finds Redis again without being restarted. The test waits for that, since a
    // create sent earlier could still be refused.
    ASSERT_TRUE(servers_[1]->waitFor("room directory reached again", Clock::now() + 5s)) << output(1);
    // The same name as before: the failed attempt must not have left it reserved.
    ASSERT_TRUE(bo.client.createRoom("New", RoomOptions{}));
    ASSERT_TRUE(pump([&] { return bo.client.inRoom(); })) << output(1);
    // Dee connects to C only now, so its list can come only from what was published after the
    // outage.
    Peer& dee = connect(2, "Dee");
    EXPECT_TRUE(pump([&] { return lists(dee, "New"); })) << "listed again through the others";
}

}  // namespace
}  // namespace ef::net::testing_support
