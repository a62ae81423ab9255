/*
 * Follows a host message from its arrival to the event it causes. SendHostMessage() calls a named
 * method on a named object at once, while HostInbox holds messages until the next frame; either
 * way the receiver looks the text up in its handler table. The REVIVE handler queues an event that
 * subscribers see when the framework updates, so tests run a frame before they count. Most of the
 * tests start the framework first and then choose messages, receivers or listeners that should or
 * should not get through.
 */
#include <gtest/gtest.h>

#include "game/publisher/host_message.h"
#include "game/publisher/native_msg_receiver.h"
#include "game/publisher/pc_msg_receiver.h"
#include "tests/game/publisher/framework_fixture.h"

namespace ef::game::test {
namespace {

using MsgReceiverTest = FrameworkTest;

struct ReviveListener : Component {
    static constexpr const char* kClassName = "ReviveListener";
    void onRevive(EventSender, GlobalEventArgs*) { ++*revives; }
    // Points to a counter outside the component, so the test can still read it after the component
    // is destroyed.
    int* revives = nullptr;
};

TEST_F(MsgReceiverTest, ReviveThroughEveryEntryPointFiresOneEvent) {
    start();
    Counter counter;
    subscribe(counter);
    for (const char* entry :
         {"OnPaySuccess", "OnRewardedVideoAdSuccess", "OnBannerAdSuccess", "OnFullScreeAdSuccess", "OnNativeAdSuccess"}) {
        SCOPED_TRACE(entry);
        // Comparing with the count before each message shows that every entry point adds exactly
        // one event.
        const int before = counter.revives;
        ASSERT_TRUE(SendHostMessage(*runtime, {GameEntry::kObjectName, entry, "REVIVE"}));
        EXPECT_EQ(counter.revives, before);  // queued until the framework's update
        frame();
        EXPECT_EQ(counter.revives, before + 1);
    }
}

// Delivery and event both happen within a single frame, and two identical messages count twice:
// they are not merged.
TEST_F(MsgReceiverTest, HostInboxMessagesArriveInTheNextFrame) {
    start();
    Counter counter;
    subscribe(counter);
    host::HostInbox::global().post({GameEntry::kObjectName, "OnRewardedVideoAdSuccess", "REVIVE"});
    host::HostInbox::global().post({GameEntry::kObjectName, "OnRewardedVideoAdSuccess", "REVIVE"});
    frame();
    EXPECT_EQ(counter.revives, 2);
}

TEST_F(MsgReceiverTest, UnknownAndEmptyMessagesOnlyWarn) {
    start();
    Counter counter;
    subscribe(counter);
    // Calling the receiver directly exposes its result. Empty text is refused like an unknown
    // message, but the log shows a placeholder for it.
    MsgReceiver& receiver = *GameEntry::Receiver();
    EXPECT_FALSE(receiver.MsgProcess("revive"));
    EXPECT_TRUE(logs.contains("发放奖励revive失败."));
    EXPECT_FALSE(receiver.MsgProcess(""));
    EXPECT_TRUE(logs.contains("发放奖励【null or empty】失败."));
    frame();
    EXPECT_EQ(counter.count, 0);
}

TEST_F(MsgReceiverTest, RewardReceiversRegisterAndUnregisterRevive) {
    for (auto [kind, word] : {std::pair{ReceiverKind::Native, "Native"}, std::pair{ReceiverKind::Web, "Web"}}) {
        SCOPED_TRACE(word);
        // The old runtime is destroyed before the new one is built; assigning directly would build
        // the new one while the old still existed. Clearing the logs afterwards drops the old
        // receiver's unregister lines.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        logs.clear();
        start(agreed(kind));
        EXPECT_TRUE(GameEntry::Receiver()->HasEvent("REVIVE"));
        const std::string w = word;
        EXPECT_TRUE(logs.contains("开始注册" + w + "回调事件"));
        EXPECT_TRUE(logs.contains("注册" + w + "回调事件完成，共注册事件1个."));
        // Unregistering is logged while the runtime is torn down, so it can be checked only after
        // this reset.
        runtime.reset();
        EXPECT_TRUE(logs.contains("注销" + w + "回调事件"));
    }
}

TEST_F(MsgReceiverTest, DesktopReceiverStoresNothing) {
    start(agreed(ReceiverKind::Desktop));
    Counter counter;
    subscribe(counter);
    ASSERT_NE(dynamic_cast<PCMsgReceiver*>(GameEntry::Receiver()), nullptr);
    EXPECT_FALSE(GameEntry::Receiver()->HasEvent("REVIVE"));
    SendHostMessage(*runtime, {GameEntry::kObjectName, "OnRewardedVideoAdSuccess", "REVIVE"});
    frame();
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(logs.contains("发放奖励REVIVE失败."));
    // This text is part of the register and unregister messages of the other receivers; its
    // absence shows that the desktop receiver did neither.
    for (const auto& line : logs.lines()) EXPECT_EQ(line.message.find("回调事件"), std::string::npos) << line.message;
}

TEST_F(MsgReceiverTest, TableKeepsOneHandlerPerMessage) {
    start();
    MsgReceiver& receiver = *GameEntry::Receiver();
    int calls = 0;
    // REVIVE already has a handler from start-up. A refused handler must not run later either, so
    // `calls` stays 0 until GOLD adds 1.
    EXPECT_FALSE(receiver.AddEvent("REVIVE", [&](const std::string&) { ++calls; }));  // the first stays
    EXPECT_FALSE(receiver.AddEvent("", [&](const std::string&) { ++calls; }));
    EXPECT_TRUE(receiver.AddEvent("GOLD", [&](const std::string& arg) { calls += arg == "GOLD"; }));
    EXPECT_TRUE(receiver.MsgProcess("GOLD"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(receiver.RemoveEvent("GOLD"));
    EXPECT_FALSE(receiver.RemoveEvent("GOLD"));
    EXPECT_FALSE(receiver.RemoveEvent(""));
    // After GOLD is removed only REVIVE remains, so the refused additions left no entry.
    EXPECT_EQ(receiver.EventCount(), 1u);
}

// Having a handler is not enough: REVIVE is in the table, yet processing it reports failure
// because the handler needs the advert component.
TEST_F(MsgReceiverTest, NativeReceiverWaitsForTheAdvertComponent) {
    Object& lone = runtime->createObject("Receiver");
    auto* receiver = lone.addComponent<NativeMsgReceiver>();  // no framework, so no advert component
    EXPECT_TRUE(receiver->HasEvent("REVIVE"));
    EXPECT_FALSE(receiver->MsgProcess("REVIVE"));
    EXPECT_TRUE(logs.contains("发放奖励REVIVE失败."));
}

TEST_F(MsgReceiverTest, HandlerOfADestroyedComponentIsSkipped) {
    start();
    int revives = 0;
    Object& holder = runtime->createObject("Listener");
    auto* listener = holder.addComponent<ReviveListener>();
    listener->revives = &revives;
    GameEntry::Event()->Subscribe(ReviveEvent::EventId, EventHandler(listener, &ReviveListener::onRevive));
    SendHostMessage(*runtime, {GameEntry::kObjectName, "OnPaySuccess", "REVIVE"});
    frame();
    EXPECT_EQ(revives, 1);
    // The subscription stays in place, so the next event still finds a handler whose target is
    // gone. It has to be skipped, and the count stays at 1.
    runtime->destroy(holder);  // without unsubscribing
    frame();
    SendHostMessage(*runtime, {GameEntry::kObjectName, "OnPaySuccess", "REVIVE"});
    frame();
    EXPECT_EQ(revives, 1);
}

// Delivery fails both when no object has the name and when the object exists but has no such
// method.
TEST_F(MsgReceiverTest, MessagesForMissingReceiversWarn) {
    start();
    EXPECT_FALSE(SendHostMessage(*runtime, {"Nobody", "OnPaySuccess", "REVIVE"}));
    EXPECT_FALSE(SendHostMessage(*runtime, {GameEntry::kObjectName, "OnNothing", "REVIVE"}));
    EXPECT_EQ(logs.count("host message OnPaySuccess for \"Nobody\" has no receiver"), 1);
}

}  // namespace
}  // namespace ef::game::test
