/*
 * Drives the advert component, the advert points and the static utility against a platform that
 * records each host call as text, and compares the recorded calls in order. A test calls start()
 * to bring the framework up, makes its requests and, where rewards matter, runs a frame so that
 * queued events and host messages reach the subscribed counter. Native requests share a throttle
 * that runs on game time, which is why frames with chosen lengths stand between them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/publisher/auto_native_ad_point.h"
#include "game/publisher/game_utility.h"
#include "game/publisher/native_ad_point.h"
#include "tests/game/publisher/framework_fixture.h"

namespace ef::game::test {
namespace {

using Strings = std::vector<std::string>;

class AdComponentTest : public FrameworkTest {
protected:
    // Dereferences the component, so start() must have run first.
    AdComponent& ad() { return *GameEntry::Ad(); }
};

TEST_F(AdComponentTest, RequestsReachTheirHostMethods) {
    start();
    struct Case {
        std::function<void(AdComponent&)> request;
        std::string call;
    };
    // The recorded text is the host method followed by its arguments: each entry ends in ";", and
    // an empty list is written as [空].
    const std::vector<Case> cases{
        {[](AdComponent& a) { a.ShowRewardedVideoAd({"REVIVE"}); }, "ShowRewardedVideoAd [REVIVE;]"},
        {[](AdComponent& a) { a.ShowNativeAd(NativeAdType::NativeIcon, {}); }, "ShowNativeIconAd [空]"},
        {[](AdComponent& a) { a.ShowNativeAd(NativeAdType::TemplateNative, {}); }, "ShowTemplateNativeAd [空]"},
        {[](AdComponent& a) { a.ShowNativeAd(NativeAdType::NativeAd, {}); }, "ShowNativeAd [空]"},
        {[](AdComponent& a) { a.ShowNativeAd(NativeAdType::NativeAd2, {}); }, "ShowNativeAd2 [空]"},
        {[](AdComponent& a) { a.ShowNativeAd(NativeAdType::AutoNative, {}); }, "ShowAutoNative [空]"},
        {[](AdComponent& a) { a.MoreWonderful({}); }, "MoreWonderful [空]"},
        {[](AdComponent& a) { a.ContactCustomerService({}); }, "ShowContact [空]"},
        {[](AdComponent& a) { a.PrivacyPolicy({}); }, "PrivacyPolicy [空]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Cleared for each case, so the comparison also fails if a request makes a second call.
        platform->calls.clear();
        frame(0.25);  // past the native throttle
        c.request(ad());
        EXPECT_EQ(platform->calls, Strings{c.call});
    }
    platform->calls.clear();
    frame(0.25);
    // A value with no host method is refused without a call. The 0.25 s frame before it rules out
    // the throttle as the reason.
    EXPECT_FALSE(ad().ShowNativeAd(static_cast<NativeAdType>(5), {}));
    EXPECT_TRUE(platform->calls.empty());
}

// The interval runs from the last request, dropped or not, and is shared by the native kinds.
// Requests come at 0, 0.1, 0.25 and 0.55 s; the gaps of 0.1 and 0.15 s are too short, the last one
// of 0.3 s is enough.
TEST_F(AdComponentTest, NativeRequestsCloserThanTheIntervalAreDropped) {
    start();
    EXPECT_TRUE(ad().ShowNativeAd(NativeAdType::NativeAd, {}));  // the first passes, even at start-up
    frame(0.1);
    EXPECT_FALSE(ad().ShowNativeAd(NativeAdType::NativeAd, {}));
    frame(0.15);  // 0.25 s after the first, but 0.15 s after the dropped one
    EXPECT_FALSE(ad().ShowNativeAd(NativeAdType::AutoNative, {}));
    frame(0.3);
    EXPECT_TRUE(ad().ShowNativeAd(NativeAdType::AutoNative, {}));
    EXPECT_EQ(platform->calls, (Strings{"ShowNativeAd [空]", "ShowAutoNative [空]"}));
}

TEST_F(AdComponentTest, SimulatedRewardsFireWithinTheRequest) {
    start(agreed(ReceiverKind::Native, true));
    Counter counter;
    subscribe(counter);
    // With simulation on, the host is still called, yet the request returns false.
    EXPECT_FALSE(ad().ShowRewardedVideoAd({"REVIVE"}));
    EXPECT_EQ(platform->calls, Strings{"ShowRewardedVideoAd [REVIVE;]"});
    // The simulated reward is already queued here, but its handlers run in the next frame.
    EXPECT_EQ(GameEntry::Event()->EventCount(), 1u);
    // The host's own message for a really watched video fires a second one.
    host::HostInbox::global().post({GameEntry::kObjectName, "OnRewardedVideoAdSuccess", "REVIVE"});
    frame();
    // One revive comes from the simulated event and one from the host's message.
    EXPECT_EQ(counter.revives, 2);

    ad().ShowNativeAd(NativeAdType::NativeAd, {});  // empty list: the empty message only warns
    EXPECT_TRUE(logs.contains("发放奖励【null or empty】失败."));
}

TEST_F(AdComponentTest, WithoutSimulationTheHostDecides) {
    start(agreed(ReceiverKind::Desktop, false));
    Counter counter;
    subscribe(counter);
    EXPECT_TRUE(ad().ShowRewardedVideoAd({"REVIVE"}));
    // Makes the host method fail from here on, so the same request now returns false. Neither
    // outcome may fire a reward by itself.
    platform->failing.insert("ShowRewardedVideoAd");
    EXPECT_FALSE(ad().ShowRewardedVideoAd({"REVIVE"}));
    frame();
    EXPECT_EQ(counter.count, 0);
}

TEST_F(AdComponentTest, QuitAsksThePermissionFirst) {
    struct Case {
        std::optional<int> permission;
        bool hostQuitFails;
        Strings calls;
        bool quitsItself;
    };
    // Permission 1 hands the quit to the host; with 0, no answer, or a host quit that fails, the
    // component requests it from the runtime.
    const std::vector<Case> cases{
        {0, false, {"QueryQuitPermission"}, true},
        {1, false, {"QueryQuitPermission", "Quit [1;]"}, false},
        {1, true, {"QueryQuitPermission", "Quit [1;]"}, true},  // the host could not end it
        {std::nullopt, false, {"QueryQuitPermission"}, true},   // the host could not answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size());
        // Destroys the old runtime before the next is built; the assignment alone would have both
        // alive for a moment. A fresh one also starts without the previous case's quit request.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        platform->calls.clear();
        platform->quitPermission = c.permission;
        platform->failing = c.hostQuitFails ? std::set<std::string>{"Quit"} : std::set<std::string>{};
        start();
        EXPECT_EQ(ad().Quit(), c.quitsItself);
        EXPECT_EQ(platform->calls, c.calls);
        EXPECT_EQ(runtime->quitRequested(), c.quitsItself);
    }
}

TEST_F(AdComponentTest, AdvertPointsAskOnEveryEnable) {
    start();
    Object& point = runtime->createObject("Point");
    point.addComponent<NativeAdPoint>();
    Object& autoPoint = runtime->createObject("AutoPoint");
    // Inactive before the component is added, so its first enable is the setActive(true) below, a
    // full interval after the other point's request.
    autoPoint.setActive(false);
    autoPoint.addComponent<AutoNativeAdPoint>();
    frame(0.25);
    autoPoint.setActive(true);
    frame(0.25);
    point.setActive(false);
    // The request is made within this call, as no frame runs before the comparison.
    point.setActive(true);
    EXPECT_EQ(platform->calls, (Strings{"ShowNativeAd [空]", "ShowAutoNative [空]", "ShowNativeAd [空]"}));
}

TEST_F(AdComponentTest, UtilityDoesNothingWithoutTheFramework) {
    GameUtility::ShowRewardedVideoAd({"REVIVE"});
    GameUtility::ShowNativeAd(NativeAdType::NativeAd, {});
    EXPECT_TRUE(platform->calls.empty());
    // The same request now reaches the host, which shows that the silence before came from the
    // framework not running.
    start();
    GameUtility::ShowRewardedVideoAd({"REVIVE"});
    EXPECT_EQ(platform->calls, Strings{"ShowRewardedVideoAd [REVIVE;]"});
}

}  // namespace
}  // namespace ef::game::test
