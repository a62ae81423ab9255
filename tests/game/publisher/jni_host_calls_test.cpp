/*
 * Runs the framework against the real Android platform class, with a test JVM whose activity
 * writes down the Java methods called on it. Requests go from AdComponent through JNI to the
 * activity, and takeJavaCalls() returns that record and empties it. Rewards come back the other
 * way, through the message bridge, and turn into events during a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "host/android/message_bridge.h"
#include "host/android/platform_android.h"
#include "tests/game/publisher/framework_fixture.h"
#include "tests/host/android/test_jvm.h"

namespace ef::game::test {
namespace {

// The framework on the Android host shell, with the test activity as the host.
class JniHostCalls : public FrameworkTest {
protected:
    // The test activity's switches are global, so each test begins from the same answers. The last
    // call discards what an earlier test left in the record.
    void SetUp() override {
        FrameworkTest::SetUp();
        host::test::setActivityPresent(true);
        host::test::setRewardOnShow(false);
        host::test::setRefuseVideo(false);
        host::test::setQuitPermission(0);
        host::test::takeJavaCalls();
    }

    // Used in place of start(), which would install the recording platform and keep the calls from
    // reaching Java.
    void startOnAndroid() {
        GameEntry::Configure(agreed(ReceiverKind::Native),
                             std::make_shared<host::PlatformAndroid>(host::test::testJvm(), host::test::testLocator()));
        runtime->createObject("Framework").addComponent<GameEntry>();
    }
    AdComponent& ad() { return *GameEntry::Ad(); }
};

TEST_F(JniHostCalls, EveryRequestReachesItsActivityMethod) {
    startOnAndroid();
    struct Case {
        std::function<bool(AdComponent&)> request;
        std::string received;
    };
    const std::vector<Case> cases{
        {[](AdComponent& a) { return a.ShowRewardedVideoAd({"REVIVE"}); }, "ShowRewardedVideoAd(REVIVE)\n"},
        {[](AdComponent& a) { return a.ShowNativeAd(NativeAdType::NativeIcon, {}); }, "ShowNativeIconAd()\n"},
        {[](AdComponent& a) { return a.ShowNativeAd(NativeAdType::TemplateNative, {}); }, "ShowTemplateNativeAd()\n"},
        {[](AdComponent& a) { return a.ShowNativeAd(NativeAdType::NativeAd, {}); }, "ShowNativeAd()\n"},
        {[](AdComponent& a) { return a.ShowNativeAd(NativeAdType::NativeAd2, {}); }, "ShowNativeAd2()\n"},
        {[](AdComponent& a) { return a.ShowNativeAd(NativeAdType::AutoNative, {}); }, "ShowAutoNative()\n"},
        {[](AdComponent& a) { return a.MoreWonderful({}); }, "MoreWonderful()\n"},
        {[](AdComponent& a) { return a.ContactCustomerService({}); }, "ShowContact()\n"},
        {[](AdComponent& a) { return a.PrivacyPolicy({}); }, "PrivacyPolicy()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        // Five of the requests are native adverts in a row; without the time step the throttle
        // could refuse one and the case would fail for the wrong reason.
        frame(0.25);  // past the native throttle
        EXPECT_TRUE(c.request(ad()));
        // Taking the record empties it, so each case compares its own call alone.
        EXPECT_EQ(host::test::takeJavaCalls(), c.received);
    }
}

// The host's answer decides who ends the game. With 1 the host receives Quit(1), the request
// returns false and the runtime keeps running; with 0 only the query reaches Java and the runtime
// itself is asked to quit.
TEST_F(JniHostCalls, QuitAsksTheHostFirst) {
    startOnAndroid();
    host::test::setQuitPermission(1);
    EXPECT_FALSE(ad().Quit());
    EXPECT_EQ(host::test::takeJavaCalls(), "QueryQuitPermission()\nQuit(1)\n");
    EXPECT_FALSE(runtime->quitRequested());

    host::test::setQuitPermission(0);
    EXPECT_TRUE(ad().Quit());
    EXPECT_EQ(host::test::takeJavaCalls(), "QueryQuitPermission()\n");
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(JniHostCalls, WatchedVideoFiresReviveThroughTheHostMessage) {
    // The bridge must be registered before the video is shown, because the activity reports the
    // reward through it.
    ASSERT_TRUE(host::registerMessageBridge(host::test::testEnv(), "ef/test/GameBridge"));
    startOnAndroid();
    Counter counter;
    subscribe(counter);
    host::test::setRewardOnShow(true);
    EXPECT_TRUE(ad().ShowRewardedVideoAd({"REVIVE"}));
    // The reward is still waiting here; the next frame delivers the message and fires the event.
    EXPECT_EQ(counter.revives, 0);
    frame();
    EXPECT_EQ(counter.revives, 1);
}

// A Java exception comes back as a false result and a log line that names the arguments, the
// method and the exception's text. Arguments are each followed by a semicolon, so one "REVIVE"
// reads "REVIVE;".
TEST_F(JniHostCalls, HostErrorOnRewardedVideoIsAWarning) {
    startOnAndroid();
    host::test::setRefuseVideo(true);
    EXPECT_FALSE(ad().ShowRewardedVideoAd({"REVIVE"}));
    EXPECT_TRUE(logs.contains(
        "调用Android层参数为【REVIVE;】的方法【ShowRewardedVideoAd】时发生错误：java.lang.IllegalStateException: no video to show"));
}

}  // namespace
}  // namespace ef::game::test
