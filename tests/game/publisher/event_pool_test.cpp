/*
 * Exercises the event pool and the reference pool that supplies its events. An event is acquired
 * from the reference pool, handed over by unique_ptr to Fire, which queues it until Update, or to
 * FireNow, which delivers it at once, and goes back to the reference pool after delivery.
 * Listeners write each delivery into one shared trace, so a single comparison shows who was
 * called, with what and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "game/publisher/event_pool.h"
#include "game/publisher/reference_pool.h"
#include "game/publisher/revive_event.h"

namespace ef::game {
namespace {

class OtherEvent : public GlobalEventArgs {
public:
    static constexpr int EventId = eventIdOf("OtherEvent");
    int Id() const override { return EventId; }
    // Runs before a pooled object is handed out again, so a reused event does not carry its old
    // value.
    void Clear() override { value = 0; }
    int value = 0;
};

// Records every delivery into a shared trace as "<name>:<value>".
struct Listener {
    void onEvent(EventSender, GlobalEventArgs* e) {
        // Any other kind of event is recorded with the value -1.
        auto* other = dynamic_cast<OtherEvent*>(e);
        trace->push_back(name + ":" + std::to_string(other ? other->value : -1));
        // Runs after the delivery is recorded, so whatever it fires or unsubscribes comes later in
        // the trace.
        if (then) then();
    }
    // Does nothing; it gives a second method on the same object, to show that handlers also differ
    // by method.
    void onOther(EventSender, GlobalEventArgs*) {}
    std::string name;
    std::vector<std::string>* trace;
    std::function<void()> then;
};

std::unique_ptr<OtherEvent> other(int value) {
    auto e = ReferencePool::Acquire<OtherEvent>();
    e->value = value;
    return e;
}

class EventPoolTest : public ::testing::Test {
protected:
    // Builds a new handler on each call. Unsubscribe and Check therefore have to match by object
    // and method, not by identity.
    EventHandler handler(Listener& l) { return EventHandler(&l, &Listener::onEvent); }

    EventPool pool;
    std::vector<std::string> trace;
    Listener a{"a", &trace, {}};
    Listener b{"b", &trace, {}};
    log::Capture logs;
};

TEST_F(EventPoolTest, HandlerIsTheSameMethodOnTheSameObject) {
    pool.Subscribe(OtherEvent::EventId, handler(a));
    // Refused with a log entry, which is why "a:1" appears once in the trace below.
    pool.Subscribe(OtherEvent::EventId, handler(a));
    EXPECT_EQ(logs.count("要订阅事件的处理方法已存在"), 1);
    pool.Subscribe(OtherEvent::EventId, handler(b));  // same method, other object: a second handler
    EXPECT_TRUE(pool.Check(OtherEvent::EventId, handler(b)));
    EXPECT_FALSE(pool.Check(OtherEvent::EventId, EventHandler(&a, &Listener::onOther)));

    pool.FireNow(nullptr, other(1));
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "b:1"}));

    pool.Unsubscribe(OtherEvent::EventId, handler(a));  // made again, removes the subscribed one
    EXPECT_FALSE(pool.Check(OtherEvent::EventId, handler(a)));
    trace.clear();
    pool.FireNow(nullptr, other(2));
    EXPECT_EQ(trace, (std::vector<std::string>{"b:2"}));
}

TEST_F(EventPoolTest, MissingHandlersAreRefused) {
    pool.Subscribe(1, nullptr);
    pool.Unsubscribe(1, nullptr);
    EXPECT_FALSE(pool.Check(1, nullptr));
    EXPECT_EQ(logs.count("事件处理方法为空，无法订阅"), 1);
    EXPECT_EQ(logs.count("事件处理方法为空，无法取消订阅"), 1);
    // This text is also the beginning of the two messages above, so a count of one requires whole
    // messages to be compared.
    EXPECT_EQ(logs.count("事件处理方法为空"), 1);
}

// While event 1 is delivered, a removes b, but b still receives it because the chain being walked
// is left as it was. Event 2 looks the chain up afresh and reaches a alone; removing b a second
// time does no harm.
TEST_F(EventPoolTest, UnsubscribingDuringDeliveryLeavesTheCurrentChain) {
    a.then = [&] { pool.Unsubscribe(OtherEvent::EventId, handler(b)); };
    pool.Subscribe(OtherEvent::EventId, handler(a));
    pool.Subscribe(OtherEvent::EventId, handler(b));
    pool.Fire(nullptr, other(1));
    pool.Fire(nullptr, other(2));
    pool.Update(0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
}

TEST_F(EventPoolTest, EventsWithoutHandlers) {
    pool.FireNow(nullptr, other(1));  // no entry for the identifier: silent
    EXPECT_TRUE(logs.lines().empty());

    pool.Subscribe(OtherEvent::EventId, handler(a));
    pool.Unsubscribe(OtherEvent::EventId, handler(a));
    pool.FireNow(nullptr, other(2));  // the emptied chain stays in the map
    EXPECT_TRUE(logs.contains("事件没有对应处理方法：" + std::to_string(OtherEvent::EventId)));
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventPoolTest, QueuedEventsArriveInFiringOrderAtTheNextUpdate) {
    pool.Subscribe(OtherEvent::EventId, handler(a));
    pool.Fire(nullptr, other(1));
    pool.Fire(nullptr, other(2));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(pool.EventCount(), 2u);
    pool.Update(0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_EQ(pool.EventCount(), 0u);
}

TEST_F(EventPoolTest, EventsFiredByAHandlerArriveInTheSamePass) {
    int fired = 0;
    a.then = [&] {
        // Fires once only. Update also drains events added during its pass, so firing on every
        // delivery would keep it from ending.
        if (fired++ == 0) pool.Fire(nullptr, other(7));
    };
    pool.Subscribe(OtherEvent::EventId, handler(a));
    pool.Fire(nullptr, other(1));
    pool.Update(0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1", "a:7"}));
}

TEST_F(EventPoolTest, FireFromManyThreads) {
    pool.Subscribe(OtherEvent::EventId, handler(a));
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) pool.Fire(nullptr, other(i));
        });
    // All 4 * 250 = 1000 events must be queued before the single Update. Handlers run inside that
    // call on this thread, so the trace needs no lock; the order between threads is left open.
    for (auto& t : threads) t.join();
    pool.Update(0, 0);
    EXPECT_EQ(trace.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(EventPoolTest, ShutdownDropsQueuedEventsAndChains) {
    pool.Subscribe(OtherEvent::EventId, handler(a));
    pool.Fire(nullptr, other(1));
    pool.Shutdown();
    pool.Update(0, 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(pool.Check(OtherEvent::EventId, handler(a)));
}

TEST(ReferencePoolTest, DeliveredEventsGoBackUnderTheBaseKind) {
    // The reference pool is shared by all tests in the process, so leftovers from earlier ones
    // would upset the counts.
    ReferencePool::ClearAll();
    EventPool pool;
    auto first = ReferencePool::Acquire<ReviveEvent>();
    const ReviveEvent* address = first.get();
    pool.FireNow(nullptr, std::move(first));
    // The event pool holds its events as GlobalEventArgs and releases them under that type, even
    // when nobody was subscribed.
    EXPECT_EQ(ReferencePool::UnusedCount<GlobalEventArgs>(), 1u);
    EXPECT_EQ(ReferencePool::UnusedCount<ReviveEvent>(), 0u);

    // Released as its own kind, an object is handed out again, cleared.
    auto e = ReferencePool::Acquire<OtherEvent>();
    e->value = 5;
    OtherEvent* reused = e.get();
    ReferencePool::Release(std::move(e));
    auto again = ReferencePool::Acquire<OtherEvent>();
    EXPECT_EQ(again.get(), reused);
    EXPECT_EQ(again->value, 0);
    // The delivered event is still held under the base kind, so its address stays occupied and a
    // new ReviveEvent must lie elsewhere.
    EXPECT_NE(static_cast<const void*>(ReferencePool::Acquire<ReviveEvent>().get()), static_cast<const void*>(address));
}

TEST(ReferencePoolTest, ReleasingNothingIsAnError) {
    log::Capture logs;
    // A null pointer is logged and not stored; otherwise a later Acquire could hand it out.
    ReferencePool::Release(std::unique_ptr<ReviveEvent>());
    EXPECT_TRUE(logs.contains("要归还的引用为空"));
    EXPECT_EQ(ReferencePool::UnusedCount<ReviveEvent>(), 0u);
}

}  // namespace
}  // namespace ef::game
