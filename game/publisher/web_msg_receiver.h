#pragma once
// The receiver of the web build.
#include "game/publisher/reward_msg_receiver.h"

namespace ef::game {

class WebMsgReceiver : public RewardMsgReceiver {
public:
    static constexpr const char* kClassName = "WebMsgReceiver";
    static void describe(ClassBuilder<WebMsgReceiver>& c) { describeEntryPoints(c); }

    WebMsgReceiver() : RewardMsgReceiver("Web") {}
};

}  // namespace ef::game
