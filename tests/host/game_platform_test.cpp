/*
 * Checks the host logic that needs no phone: how arguments are written as text, who ends the
 * application on a quit, and what the desktop host logs. ScriptedHost gives a preset answer to the
 * permission query and records each call as text, so a quit case can compare both the result of
 * Quit and the calls it made.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "host/desktop/platform_desktop.h"
#include "host/game_platform.h"

namespace ef::host {
namespace {

TEST(ArgumentText, EveryArgumentFollowedBySemicolon) {
    EXPECT_EQ(argumentText(HostArgs{}), "空");
    EXPECT_EQ(argumentText(HostArgs{"REVIVE"}), "REVIVE;");
    // An empty argument still gets its semicolon, hence the two at the end, while a list without
    // arguments has its own word.
    EXPECT_EQ(argumentText(HostArgs{"a", 2, ""}), "a;2;;");
}

class ScriptedHost : public GamePlatform {
public:
    bool Call(std::string_view method, const HostArgs& args) override {
        calls.push_back(std::string(method) + " " + argumentText(args));
        return callsSucceed;
    }
    std::optional<int> QueryQuitPermission() override { return answer; }

    std::optional<int> answer;
    bool callsSucceed = true;
    std::vector<std::string> calls;
};

TEST(GamePlatformQuit, TheHostDecidesWhoEndsTheApplication) {
    struct Case {
        std::optional<int> answer;
        bool callsSucceed;
        bool quitsItself;
        std::vector<std::string> calls;
    };
    // Answer 0 or no answer: the game ends itself and the host is not called. The other answers,
    // here 1 and -1, hand the quit to the host; if that call fails, the game ends itself after
    // all.
    const std::vector<Case> cases{
        {0, true, true, {}},
        {1, true, false, {"Quit 2;"}},
        {-1, true, false, {"Quit 2;"}},
        {1, false, true, {"Quit 2;"}},
        {std::nullopt, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(99));
        ScriptedHost host;
        host.answer = c.answer;
        host.callsSucceed = c.callsSucceed;
        log::Capture logs;
        EXPECT_EQ(host.Quit(2), c.quitsItself);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_FALSE(logs.lines().empty());  // the answer and the decision
    }
}

TEST(PlatformDesktop, LogsEveryCallAndQuitsCleanly) {
    Runtime runtime;
    PlatformDesktop desktop;
    log::Capture logs;
    EXPECT_TRUE(desktop.Call("ShowRewardedVideoAd", {"REVIVE"}));
    EXPECT_TRUE(logs.contains("desktop host call ShowRewardedVideoAd [REVIVE;]"));
    EXPECT_TRUE(desktop.Call("ShowContact", {}));
    EXPECT_TRUE(logs.contains("desktop host call ShowContact [空]"));
    EXPECT_TRUE(logs.contains("desktop host: the customer service page opens on a phone"));

    // True only tells the caller that it may end the game; the runtime is not asked to quit until
    // the host call "Quit" below.
    EXPECT_TRUE(desktop.Quit(1));  // the game may end itself
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_TRUE(desktop.Call("Quit", {1}));
    EXPECT_TRUE(runtime.quitRequested());
}

}  // namespace
}  // namespace ef::host
