// The room directory in a real redis-server.
#include "net/redis/redis_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/net/redis_process.h"

namespace ef::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::RedisProcess;

// The game's name and version joined by a newline; "ember\n2" below is the same game in another
// version, whose rooms are kept apart.
const std::string kGame = "ember\n1";

// Builds both the rooms that are published and the ones expected back, so the comparisons cover
// the whole record.
DirectoryRoom room(const std::string& name, const std::string& process, std::int32_t players = 1) {
    return {kGame, RoomInfo{name, true, true, players, 2}, process};
}

// Gives each test its own redis-server, started in SetUp and stopped in the destructor, so no room
// or claim passes from one test to the next. The process id in the directory's name keeps test
// programs that run side by side apart.
class RedisDirectoryTest : public testing::Test {
protected:
    // The comma expression creates the directory before the server object receives its path. This
    // relies on dir_ being declared before redis_, since members are initialized in declaration
    // order.
    RedisDirectoryTest()
        : dir_(fs::temp_directory_path() / ("ef-redis-" + std::to_string(getpid()))), redis_((fs::create_directories(dir_), dir_)) {}
    ~RedisDirectoryTest() override {
        // The server stops first, so that it is not still using the directory while it is removed.
        redis_.stop();
        fs::remove_all(dir_);
    }
    void SetUp() override {
        // Checked here rather than in the constructor, where ASSERT cannot be used; a fatal
        // failure in SetUp also skips the test body.
        ASSERT_TRUE(redis_.start()) << redis_.output();
        ASSERT_TRUE(RedisAddress::parse(redis_.url(), address_));
    }
    // Each call makes a separate directory object on the same server, so a test can play two
    // processes that share it.
    RedisDirectory directory() { return RedisDirectory(address_); }

    fs::path dir_;
    RedisProcess redis_;
    RedisAddress address_;
};

TEST(RedisAddressTest, ParsesHostAndPort) {
    struct Case {
        std::string url;
        bool ok;
        std::string host;
        int port;
    };
    for (const Case& c : std::vector<Case>{{"redis://127.0.0.1:7000", true, "127.0.0.1", 7000},
                                           {"redis://cache.internal", true, "cache.internal", 6379},
                                           {"redis://h:6380/", true, "h", 6380},
                                           {"http://h:1", false, "", 0},
                                           {"redis://:7000", false, "", 0},
                                           {"redis://h:70000", false, "", 0},
                                           {"redis://h:x", false, "", 0}}) {
        RedisAddress a;
        ASSERT_EQ(RedisAddress::parse(c.url, a), c.ok) << c.url;
        // A refused address promises nothing about the output, so host and port are compared only
        // after success.
        if (!c.ok) continue;
        EXPECT_EQ(a.host, c.host) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
    }
}

TEST(LeastLoadedTest, MovesOnlyToAProcessLighterByMoreThanTheSlack) {
    struct Case {
        std::int64_t here, b, c;
        const char* expected;
    };
    // The asking client counts off `here`'s load; the slack is 2, or an eighth of that load.
    for (const Case& c : std::vector<Case>{{1, 0, 0, "a"},
                                           {4, 1, 3, "a"},
                                           {6, 1, 3, "b"},
                                           {6, 4, 0, "c"},
                                           {801, 701, 800, "a"},
                                           {801, 699, 800, "b"}}) {
        // With loads 4, 1, 3 the client's own share leaves 3 here; b is lighter by 2, not by more
        // than 2, so it stays. With 6 here, 5 is left and b is lighter by 4, so it moves. At 801
        // the slack is an eighth of 800, or 100: 701 is 99 lighter and stays, 699 is 101 lighter
        // and moves.
        std::vector<DirectoryProcess> three{{"a", "h:1", c.here}, {"b", "h:2", c.b}, {"c", "h:3", c.c}};
        EXPECT_EQ(RoomDirectory::leastLoaded(three, "a")->id, c.expected) << c.here << " " << c.b << " " << c.c;
    }
    // When the asking process is not in the list there is no load to compare with, so b is chosen
    // despite its 9 clients.
    EXPECT_EQ(RoomDirectory::leastLoaded({{"b", "h:2", 9}}, "a")->id, "b") << "not registered yet";
    // An empty list gives null, which a caller has to check before using the result.
    EXPECT_EQ(RoomDirectory::leastLoaded({}, "a"), nullptr);
}

TEST_F(RedisDirectoryTest, RoomsOfEveryProcessAreListedAndFound) {
    RedisDirectory a = directory(), b = directory();
    ASSERT_TRUE(a.publish({"A", "127.0.0.1:1", 2}, {room("Duo", "A", 2), room("Solo", "A")}, 5000ms));
    ASSERT_TRUE(b.publish({"B", "127.0.0.1:2", 1}, {room("Far", "B")}, 5000ms));
    std::vector<DirectoryProcess> processes;
    std::vector<DirectoryRoom> rooms;
    ASSERT_TRUE(b.snapshot(processes, rooms));
    // The order of a snapshot is not relied on, so both lists are sorted before they are compared.
    std::sort(processes.begin(), processes.end(), [](auto& x, auto& y) { return x.id < y.id; });
    EXPECT_EQ(processes, (std::vector<DirectoryProcess>{{"A", "127.0.0.1:1", 2}, {"B", "127.0.0.1:2", 1}}));
    std::sort(rooms.begin(), rooms.end(), [](auto& x, auto& y) { return x.info.name < y.info.name; });
    EXPECT_EQ(rooms, (std::vector<DirectoryRoom>{room("Duo", "A", 2), room("Far", "B"), room("Solo", "A")}));

    std::optional<DirectoryRoom> found;
    ASSERT_TRUE(b.findRoom(kGame, "Duo ", found));  // by its name key
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, room("Duo", "A", 2));
    // `found` still holds the room from the lookup before, so this also shows that a miss clears
    // it. The call itself returns true: finding nothing is not a failure.
    ASSERT_TRUE(b.findRoom("ember\n2", "Duo", found));
    EXPECT_FALSE(found) << "another game version's room";

    // A new publish replaces the process's rooms.
    ASSERT_TRUE(a.publish({"A", "127.0.0.1:1", 1}, {room("Solo", "A")}, 5000ms));
    ASSERT_TRUE(b.findRoom(kGame, "Duo", found));
    EXPECT_FALSE(found);
    // Withdrawing goes by process id, not by the object that published: `a` removes B here, and
    // its room Far goes with it.
    ASSERT_TRUE(a.withdraw("B"));
    ASSERT_TRUE(a.snapshot(processes, rooms));
    EXPECT_EQ(rooms, (std::vector<DirectoryRoom>{room("Solo", "A")}));
}

TEST_F(RedisDirectoryTest, AProcessNotPublishedAgainVanishesWithItsRooms) {
    RedisDirectory d = directory();
    ASSERT_TRUE(d.publish({"A", "127.0.0.1:1", 1}, {room("Duo", "A")}, 300ms));
    // Longer than the 300 ms the entry was published for. The snapshot below still succeeds, with
    // empty lists.
    std::this_thread::sleep_for(450ms);
    std::vector<DirectoryProcess> processes;
    std::vector<DirectoryRoom> rooms;
    ASSERT_TRUE(d.snapshot(processes, rooms));
    EXPECT_TRUE(processes.empty());
    EXPECT_TRUE(rooms.empty());
}

TEST_F(RedisDirectoryTest, ANameIsClaimedOnceAndNeverOverALiveRoom) {
    RedisDirectory d = directory();
    ASSERT_TRUE(d.publish({"A", "127.0.0.1:1", 1}, {room("Duo", "A")}, 5000ms));
    // Taken because A's published room has that name once the trailing space is ignored. Trio then
    // has no room, only B's claim, and that alone is enough to refuse C; the other game version
    // has names of its own.
    EXPECT_EQ(d.claimName(kGame, "Duo ", "B", 1000ms), NameClaim::Taken);
    EXPECT_EQ(d.claimName(kGame, "Trio", "B", 1000ms), NameClaim::Claimed);
    EXPECT_EQ(d.claimName(kGame, " Trio", "C", 1000ms), NameClaim::Taken);
    EXPECT_EQ(d.claimName("ember\n2", "Trio", "C", 1000ms), NameClaim::Claimed);
}

TEST_F(RedisDirectoryTest, ASeatIsTakenOnceAndNotAfterItExpires) {
    RedisDirectory d = directory();
    const DirectorySeat join{"A", kGame, "Duo", {}};
    const DirectorySeat create{"B", kGame, "New", {4, 0xa0, 0xff}};
    ASSERT_TRUE(d.putSeat("t1", join, 5000ms));
    ASSERT_TRUE(d.putSeat("t2", create, 5000ms));
    ASSERT_TRUE(d.putSeat("t3", join, 100ms));
    std::optional<DirectorySeat> seat;
    ASSERT_TRUE(d.takeSeat("t1", seat));
    EXPECT_EQ(seat, join);
    // A used token, an unknown one and an expired one are answered alike: the call succeeds and
    // `seat` is empty, even if it held a seat before.
    ASSERT_TRUE(d.takeSeat("t1", seat));
    EXPECT_FALSE(seat) << "reused";
    ASSERT_TRUE(d.takeSeat("t2", seat));
    EXPECT_EQ(seat, create);
    ASSERT_TRUE(d.takeSeat("forged", seat));
    EXPECT_FALSE(seat);
    std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(d.takeSeat("t3", seat));
    EXPECT_FALSE(seat) << "expired";
}

TEST_F(RedisDirectoryTest, CallsFailWhileRedisIsAwayAndWorkWhenItIsBack) {
    RedisDirectory d = directory();
    ASSERT_TRUE(d.publish({"A", "127.0.0.1:1", 1}, {}, 5000ms));
    // The same directory object is used before, during and after the outage, so it has to connect
    // again by itself.
    redis_.stop();
    std::vector<DirectoryProcess> processes;
    std::optional<DirectoryRoom> found;
    EXPECT_FALSE(d.processes(processes));
    EXPECT_FALSE(d.findRoom(kGame, "Duo", found));
    // Unreachable is distinct from Taken, so a caller can tell a server that is away from a name
    // in use.
    EXPECT_EQ(d.claimName(kGame, "Duo", "A", 1000ms), NameClaim::Unreachable);
    EXPECT_FALSE(d.publish({"A", "127.0.0.1:1", 1}, {}, 5000ms));
    EXPECT_FALSE(d.lastError().empty());
    ASSERT_TRUE(redis_.start()) << redis_.output();
    // Publishes again after the restart, so the lookup below does not depend on what the server
    // kept.
    EXPECT_TRUE(d.publish({"A", "127.0.0.1:1", 1}, {room("Duo", "A")}, 5000ms));
    ASSERT_TRUE(d.findRoom(kGame, "Duo", found));
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ef::net
