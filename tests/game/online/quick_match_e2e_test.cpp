// The quick-match path with three game processes: characters start at distinct
// points and stay where they land, a partner's copy rests where its owner
// does, the master keeps its character through the partner's leave, and a
// device joining later finds only the characters that still exist.
#include <cmath>
#include <optional>

#include "tests/game/online/e2e_fixture.h"

namespace ef::test {
namespace {

struct Point {
    float x, y;
};

// Where the last "removed QuickPlayer, view N" line puts view N.
std::optional<Point> removedAt(const std::string& log, int view) {
    std::regex line("removed QuickPlayer, view " + std::to_string(view) + ", at \\((-?[0-9.]+), (-?[0-9.]+)\\)");
    std::optional<Point> at;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        at = Point{std::stof((*it)[1].str()), std::stof((*it)[2].str())};
    return at;
}

// Standing heights of the character: on the platform (where (0, 5) falls) and on the floor.
constexpr float kOnPlatform = 3.6f;
constexpr float kOnFloor = 0.6f;
constexpr float kLogged = 0.011f;  // positions are logged to two decimals
constexpr float kPixel = 1.0f / 60;

TEST_F(OnlineEndToEnd, QuickMatchKeepsEveryCharacterWhereItsOwnerPutsIt) {
    const auto deadline = Clock::now() + seconds(90);
    std::string port = "0";
    auto service = server(port);
    ASSERT_NE(port, "0") << service->output();

    auto master = game("quick-master", port, "QuickMatch");
    ASSERT_TRUE(master->waitFor("created QuickPlayer, view 1001", Clock::now() + seconds(20))) << master->output();
    auto guest = game("quick-guest", port, "QuickMatch");
    EXPECT_EQ(guest->wait(deadline), 0);
    ASSERT_TRUE(master->waitFor("removed QuickPlayer, view 2001", Clock::now() + seconds(10))) << master->output();
    auto third = game("quick-third", port, "QuickMatch");
    EXPECT_EQ(third->wait(deadline), 0);
    ASSERT_TRUE(master->waitFor("removed QuickPlayer, view 3001", Clock::now() + seconds(10))) << master->output();
    master->stop();
    const std::string a = master->output(), b = guest->output(), c = third->output();

    // The master at (0, 5, 0), the second participant at the scene's second start point.
    for (const std::string* log : {&a, &b}) {
        EXPECT_EQ(count(*log, "created QuickPlayer"), log == &a ? 3 : 2) << *log;
        EXPECT_NE(log->find("created QuickPlayer, view 1001 of participant 1, at (0.00, 5.00)"), std::string::npos);
        EXPECT_NE(log->find("created QuickPlayer, view 2001 of participant 2, at (4.00, 1.00)"), std::string::npos);
    }
    // Ten seconds on, as the guest leaves, both stand where they landed on both devices.
    const auto masterOnGuest = removedAt(b, 1001), guestOnGuest = removedAt(b, 2001), guestOnMaster = removedAt(a, 2001);
    ASSERT_TRUE(masterOnGuest && guestOnGuest && guestOnMaster) << a << b;
    EXPECT_NEAR(masterOnGuest->x, 0, kLogged);
    EXPECT_NEAR(masterOnGuest->y, kOnPlatform, kLogged + kPixel);
    EXPECT_NEAR(guestOnGuest->x, 4, kLogged);
    EXPECT_NEAR(guestOnGuest->y, kOnFloor, kLogged + kPixel);
    // The still partner's copy rests where its owner does, within a pixel.
    EXPECT_NEAR(guestOnMaster->x, guestOnGuest->x, kLogged + kPixel);
    EXPECT_NEAR(guestOnMaster->y, guestOnGuest->y, kLogged + kPixel);

    // The master keeps its first character (view 1001) through the leave and creates none.
    EXPECT_FALSE(removedAt(a, 1001)) << a;
    EXPECT_EQ(count(a, "created QuickPlayer, view 100"), 1) << a;
    // The third device finds the master's character and its own, not the guest's.
    EXPECT_EQ(count(c, "created QuickPlayer"), 2) << c;
    EXPECT_NE(c.find("created QuickPlayer, view 1001 of participant 1"), std::string::npos) << c;
    EXPECT_NE(c.find("created QuickPlayer, view 3001 of participant 3, at (4.00, 1.00)"), std::string::npos) << c;
}

}  // namespace
}  // namespace ef::test
