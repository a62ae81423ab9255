/*
 * Checks the Android host against a real Java virtual machine inside the test process: calls reach
 * a test activity by method name, Java errors come back as false with a warning, and messages from
 * Java land in the host inbox. A test sets switches on the Java side, calls through the platform
 * object, then reads what Java recorded with takeJavaCalls. The switches and the record outlive a
 * test, so the fixture resets them before each one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "host/android/message_bridge.h"
#include "host/android/platform_android.h"
#include "host/host_inbox.h"
#include "tests/host/android/test_jvm.h"

namespace ef::host {
namespace {

class JniPlatformAndroid : public ::testing::Test {
protected:
    void SetUp() override {
        test::setActivityPresent(true);
        test::setQuitPermission(0);
        test::takeJavaCalls();
    }

    PlatformAndroid platform{test::testJvm(), test::testLocator()};
    log::Capture logs;
};

TEST_F(JniPlatformAndroid, CallsTheActivityMethodByNameWithItsArguments) {
    struct Case {
        const char* method;
        HostArgs args;
        std::string received;
    };
    // The emoji takes four bytes in UTF-8, but JNI's own modified UTF-8 would spell it as two
    // surrogates of three bytes each, so the Echo row passes only if the text is converted as
    // standard UTF-8. The literals with hex escapes are split before "b" because b is a hex digit
    // and would be read into the escape.
    const std::vector<Case> cases{
        {"ShowRewardedVideoAd", {"REVIVE"}, "ShowRewardedVideoAd(REVIVE)\n"},
        {"ShowNativeAd", {}, "ShowNativeAd()\n"},
        {"Quit", {2}, "Quit(2)\n"},
        {"Echo", {"火与冰 😀", -7}, "Echo(火与冰 😀,-7)\n"},
        {"Echo", {"a\xff" "b", 0}, "Echo(a\xEF\xBF\xBD" "b,0)\n"},  // malformed text becomes U+FFFD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        EXPECT_TRUE(platform.Call(c.method, c.args));
        EXPECT_EQ(test::takeJavaCalls(), c.received);
    }
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(JniPlatformAndroid, HostErrorsBecomeAWarningAndFalse) {
    struct Case {
        const char* method;
        HostArgs args;
        std::string warning;  // the line starts with this
    };
    // The third method does exist, but for a text argument. A number finds no matching signature,
    // so the lookup depends on the argument types as well as the name.
    const std::vector<Case> cases{
        {"Fail", {"REVIVE"},
         "调用Android层参数为【REVIVE;】的方法【Fail】时发生错误：java.lang.IllegalStateException: host refused REVIVE"},
        {"Missing", {}, "调用Android层参数为【空】的方法【Missing】时发生错误：java.lang.NoSuchMethodError"},
        {"ShowRewardedVideoAd", {1}, "调用Android层参数为【1;】的方法【ShowRewardedVideoAd】时发生错误：java.lang.NoSuchMethodError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        logs.clear();
        EXPECT_FALSE(platform.Call(c.method, c.args));
        const auto lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, log::Level::Warning);
        EXPECT_EQ(lines[0].message.rfind(c.warning, 0), 0u) << lines[0].message;
    }
    // Nothing is left pending: the next call goes through.
    EXPECT_TRUE(platform.Call("ShowNativeAd", {}));
    EXPECT_EQ(test::takeJavaCalls(), "ShowNativeAd()\n");
}

TEST_F(JniPlatformAndroid, ActivityIsLookedUpForEveryCall) {
    test::setActivityPresent(false);
    EXPECT_FALSE(platform.Call("ShowNativeAd", {}));
    EXPECT_TRUE(logs.contains("调用Android层参数为【空】的方法【ShowNativeAd】时发生错误：no current activity"));
    test::setActivityPresent(true);
    EXPECT_TRUE(platform.Call("ShowNativeAd", {}));

    // The locator names a class that does not exist. The good platform is called again afterwards
    // because both share this thread's JNI environment, where an exception left pending would
    // spoil the next call.
    PlatformAndroid wrongPlayer(test::testJvm(), {"ef/test/NoSuchPlayer", "currentActivity", "()Ljava/lang/Object;"});
    EXPECT_FALSE(wrongPlayer.Call("ShowNativeAd", {}));
    EXPECT_TRUE(platform.Call("ShowNativeAd", {}));
}

TEST_F(JniPlatformAndroid, QuitFollowsThePermissionQuery) {
    // Answer 0 makes Quit return true with no further call: the game ends itself. Answer 1 passes
    // the quit code to the activity and returns false, as the host then does the ending.
    test::setQuitPermission(0);
    EXPECT_TRUE(platform.Quit(1));
    EXPECT_EQ(test::takeJavaCalls(), "QueryQuitPermission()\n");

    test::setQuitPermission(1);
    EXPECT_FALSE(platform.Quit(1));
    EXPECT_EQ(test::takeJavaCalls(), "QueryQuitPermission()\nQuit(1)\n");
}

TEST(JniMessageBridge, HostMessagesReachTheInbox) {
    JNIEnv* env = test::testEnv();
    ASSERT_TRUE(registerMessageBridge(env, "ef/test/GameBridge"));
    test::setActivityPresent(true);
    // This test has no fixture to reset the switch, so it turns it off again itself; otherwise
    // later tests that show the ad would also put a reward message in the inbox.
    test::setRewardOnShow(true);
    PlatformAndroid platform(test::testJvm(), test::testLocator());
    EXPECT_TRUE(platform.Call("ShowRewardedVideoAd", {"REVIVE"}));
    test::setRewardOnShow(false);

    std::vector<HostMessage> messages;
    // The inbox is shared by the whole process, so a count of exactly one also requires that no
    // earlier test left a message in it.
    HostInbox::global().take(messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].object, "Game Framework");
    EXPECT_EQ(messages[0].method, "OnRewardedVideoAdSuccess");
    EXPECT_EQ(messages[0].argument, "REVIVE");

    log::Capture logs;
    EXPECT_FALSE(registerMessageBridge(env, "ef/test/Missing"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
}  // namespace ef::host
