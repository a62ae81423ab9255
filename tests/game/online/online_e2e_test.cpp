// Two game processes and a room service process on 127.0.0.1, driven by input
// scripts: the lobby, the match start, characters at their start points, toxic
// areas that remove each character on both devices (the master judges the
// guest's character by its copy, which must follow), and leaving.
#include <cmath>

#include "tests/game/online/e2e_fixture.h"

namespace ef::test {
namespace {

// The x of the last "removed NAME, view N, at (x, y)" line.
float removedAtX(const std::string& log, const std::string& what) {
    std::regex line("removed " + what + ", view [0-9]+, at \\((-?[0-9.]+), ");
    float x = std::nanf("");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        x = std::stof((*it)[1].str());
    return x;
}

TEST_F(OnlineEndToEnd, TwoDevicesMeetPlayAndLeave) {
    const auto deadline = Clock::now() + seconds(90);
    std::string port = "0";
    auto service = server(port);
    ASSERT_NE(port, "0") << service->output();

    // The second device starts once the first one is in its room.
    auto master = game("master", port, "Lobby");
    ASSERT_TRUE(master->waitFor("in room Duo as participant 1", Clock::now() + seconds(20))) << master->output();
    auto guest = game("guest", port, "Lobby");
    ASSERT_TRUE(guest->waitFor("in room Duo as participant 2", Clock::now() + seconds(20))) << guest->output();

    EXPECT_EQ(master->wait(deadline), 0);
    EXPECT_EQ(guest->wait(deadline), 0);
    const std::string a = master->output();
    const std::string b = guest->output();

    for (const char* line : {"Connected to master.", "Joined lobby.", "create room successfully sent.",
                             "All players are in the game scene."})
        EXPECT_NE(a.find(line), std::string::npos) << line << "\n" << a;
    // Red chosen: the master's character at start point 0, the other at start point 1, on both devices.
    for (const std::string* log : {&a, &b}) {
        EXPECT_NE(log->find("created PlayerRBoy, view 1001 of participant 1, at (-4.00, 1.00)"), std::string::npos) << *log;
        EXPECT_NE(log->find("created PlayerBGirl, view 2001 of participant 2, at (4.00, 1.00)"), std::string::npos) << *log;
        // The third visit to a toxic area removes each character everywhere: the master's on the
        // left, the guest's on the right (judged on the master's device, by the copy that followed it).
        EXPECT_LT(removedAtX(*log, "PlayerRBoy"), -6) << *log;
        EXPECT_GT(removedAtX(*log, "PlayerBGirl"), 6) << *log;
        EXPECT_NE(log->find("scene GameEntry (0) loaded"), std::string::npos) << *log;
    }
    EXPECT_LT(b.find("removed PlayerRBoy"), b.find("scene GameEntry (0) loaded"));
}

}  // namespace
}  // namespace ef::test
