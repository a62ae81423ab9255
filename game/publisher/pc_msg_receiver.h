#pragma once
// The receiver of the desktop build: it registers no handler, so every message
// ends in a warning.
#include "game/publisher/msg_receiver.h"

namespace ef::game {

class PCMsgReceiver : public MsgReceiver {
public:
    static constexpr const char* kClassName = "PCMsgReceiver";
    static void describe(ClassBuilder<PCMsgReceiver>& c) { describeEntryPoints(c); }
};

}  // namespace ef::game
