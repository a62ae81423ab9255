#pragma once
// The receiver of the Android build: handlers run only while the framework's
// advert component exists.
#include "game/publisher/reward_msg_receiver.h"

namespace ef::game {

class NativeMsgReceiver : public RewardMsgReceiver {
public:
    static constexpr const char* kClassName = "NativeMsgReceiver";
    static void describe(ClassBuilder<NativeMsgReceiver>& c) { describeEntryPoints(c); }

    NativeMsgReceiver() : RewardMsgReceiver("Native") {}

protected:
    bool CanProcess() const override;
};

}  // namespace ef::game
