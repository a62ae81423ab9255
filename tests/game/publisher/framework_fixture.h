/*
 * Tests derive from FrameworkTest to get a new runtime, a recording platform and a log capture.
 * start() passes settings and platform to the static GameEntry::Configure before it adds the
 * GameEntry component, so the order of the two steps matters; frame() then advances the runtime.
 */
#pragma once
// A runtime with the framework object "Game Framework" and a recording host.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/event_component.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/msg_receiver.h"
#include "game/publisher/register.h"
#include "game/publisher/revive_event.h"
#include "host/host_inbox.h"
#include "tests/game/publisher/recording_platform.h"

namespace ef::game::test {

// Counts the events of the kind it subscribed to.
struct Counter {
    void onEvent(EventSender, GlobalEventArgs* e) {
        ++count;
        // The cast gives null for other event types, so `count` still grows while `revives` stays.
        if (dynamic_cast<ReviveEvent*>(e)) ++revives;
    }
    int count = 0;
    int revives = 0;
};

class FrameworkTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { registerPublisherComponents(); }

    static FrameworkSettings agreed(ReceiverKind receiver = ReceiverKind::Native, bool simulated = false) {
        FrameworkSettings s;
        s.receiver = receiver;
        s.m_SimulatedRewards = simulated;
        s.privacyAgreed = true;
        s.language = Language::ChineseSimplified;
        return s;
    }

    // Creates the framework object with `settings` (agreement given unless said).
    GameEntry& start(FrameworkSettings settings = agreed()) {
        GameEntry::Configure(std::move(settings), platform);
        Object& root = runtime->createObject("Framework");
        return *root.addComponent<GameEntry>();
    }

    void subscribe(Counter& counter) {
        // The handler is built from the counter's address, so the counter must outlive the events
        // delivered to it.
        GameEntry::Event()->Subscribe(ReviveEvent::EventId, EventHandler(&counter, &Counter::onEvent));
    }

    void frame(double seconds = kFrame) { runtime->frame(seconds); }

    void TearDown() override {
        // The runtime goes first. The inbox is shared by the whole process, so it is then emptied
        // into a discarded vector; leftover messages would otherwise reach the next test's
        // runtime.
        runtime.reset();
        std::vector<host::HostMessage> left;
        host::HostInbox::global().take(left);
    }

    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    log::Capture logs;
};

}  // namespace ef::game::test
