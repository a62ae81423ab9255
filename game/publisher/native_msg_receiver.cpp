/*
 * Holds the reward handlers back while GameEntry::Ad() is null.
 */
#include "game/publisher/native_msg_receiver.h"

#include "game/publisher/game_entry.h"

namespace ef::game {

bool NativeMsgReceiver::CanProcess() const { return GameEntry::Ad() != nullptr; }

}  // namespace ef::game
