// The room service process dies mid-match (SIGKILL: nothing tells the games):
// both games notice once the connection times out and try to resume their
// seats; when the keep time is over they tell the player and return to the
// main menu; with the service back, they make a new match from there.
// A service that stops cleanly (SIGTERM) tells both why at once.
#include <cstdio>

#include "net/protocol/limits.h"
#include "tests/game/online/e2e_fixture.h"

namespace ef::test {
namespace {

using Millis = std::chrono::duration<double, std::milli>;

constexpr auto kTimeout = std::chrono::milliseconds(ef::net::kLinkTimeoutMs);  // the link counts as lost
constexpr auto kSeatKeep = seconds(20);  // the service's default: how long a game tries to resume
constexpr auto kNoticeToMenu = seconds(5);
// ENet counts a link lost after a timeout that stretches with a slow peer: under the
// sanitizers beside other tests it took over 8 s after the kill (5.6 s alone).
constexpr auto kLossSlack = seconds(10);

// A room service and two games in a quick match on it.
class ServerGoneTest : public OnlineEndToEnd {
protected:
    void startMatch() {
        service = server(port);
        ASSERT_NE(port, "0") << service->output();
        master = game("gone-master", port, "QuickMatch");
        ASSERT_TRUE(master->waitFor("created QuickPlayer, view 1001", Clock::now() + seconds(20))) << master->output();
        guest = game("gone-guest", port, "QuickMatch");
        ASSERT_TRUE(master->waitFor("created QuickPlayer, view 2001", Clock::now() + seconds(20))) << master->output();
    }

    std::string port = "0";
    std::unique_ptr<Process> service, master, guest;
};

TEST_F(ServerGoneTest, AGoneServerSendsBothGamesToTheMenuAndABackOneMatchesThemAgain) {
    ASSERT_NO_FATAL_FAILURE(startMatch());

    // Each game first tries to resume its seat ("reconnecting"), then gives up.
    service->signal(SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(master->waitFor("notice: online.reconnecting", killed + kTimeout + kLossSlack)) << master->output();
    ASSERT_TRUE(guest->waitFor("notice: online.reconnecting", killed + kTimeout + kLossSlack)) << guest->output();
    std::printf("lost link noticed by both after %.0f ms\n", Millis(Clock::now() - killed).count());
    const auto lost = killed + kTimeout;
    ASSERT_TRUE(master->waitFor("notice: online.serverGone", lost + kSeatKeep + seconds(5))) << master->output();
    ASSERT_TRUE(guest->waitFor("notice: online.serverGone", lost + kSeatKeep + seconds(5))) << guest->output();
    const auto noticed = Clock::now();
    std::printf("dead server given up by both after %.0f ms\n", Millis(noticed - killed).count());
    for (Process* g : {master.get(), guest.get()})
        ASSERT_TRUE(g->waitFor("scene MainMenu (1) loaded", noticed + kNoticeToMenu)) << g->output();
    // With the service back on its port, a new quick match from the menu: one more room each.
    service = server(port, "server-again");
    auto rooms = [](const Process& p) { return count(p.output(), "[net] in room "); };
    const auto until = Clock::now() + seconds(20);
    while (Clock::now() < until && (rooms(*master) < 2 || rooms(*guest) < 2))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(rooms(*master), 2) << master->output();
    EXPECT_EQ(rooms(*guest), 2) << guest->output();
    EXPECT_EQ(count(guest->output(), "as participant 2"), 2) << guest->output();
    const auto met = Clock::now() + seconds(5);
    while (Clock::now() < met && count(master->output(), "created QuickPlayer, view 2001") < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(count(master->output(), "created QuickPlayer, view 2001"), 2) << master->output();
}

TEST_F(ServerGoneTest, AStoppingServerTellsEveryGameWhy) {
    ASSERT_NO_FATAL_FAILURE(startMatch());

    service->signal(SIGTERM);
    const auto stopped = Clock::now();
    for (Process* g : {master.get(), guest.get()}) {
        EXPECT_TRUE(g->waitFor("server closes the connection: server shutdown", stopped + seconds(2))) << g->output();
        EXPECT_TRUE(g->waitFor("notice: online.serverStopped", stopped + seconds(2))) << g->output();
        EXPECT_TRUE(g->waitFor("scene MainMenu (1) loaded", stopped + seconds(2) + kNoticeToMenu)) << g->output();
    }
    EXPECT_EQ(service->wait(Clock::now() + seconds(5)), 0);
}

}  // namespace
}  // namespace ef::test
