#pragma once
// A receiver that registers the revive reward: "REVIVE" fires a ReviveEvent on
// the framework's event bus. Android and web receivers differ only in the word
// of their log lines (and Android's wait for the advert component).
#include <string>

#include "game/publisher/msg_receiver.h"

namespace ef::game {

class RewardMsgReceiver : public MsgReceiver {
public:
    static constexpr const char* kReviveMessage = "REVIVE";

    void onCreated() override;
    void onDestroyed() override;

    // The handler of "REVIVE"; the argument is not looked at.
    void ReviveSuccess(const std::string& args);

protected:
    explicit RewardMsgReceiver(const char* logWord) : logWord_(logWord) {}

private:
    const char* logWord_;
};

}  // namespace ef::game
