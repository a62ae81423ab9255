/*
 * Connects the host's revive message to the event bus: the handler is registered on creation,
 * removed on destruction, and fires a pooled ReviveEvent when it runs.
 */
#include "game/publisher/reward_msg_receiver.h"

#include "engine/core/log.h"
#include "game/publisher/event_component.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/reference_pool.h"
#include "game/publisher/revive_event.h"

namespace ef::game {

void RewardMsgReceiver::onCreated() {
    const std::string word = logWord_;
    log::info("开始注册" + word + "回调事件", "publisher");
    AddEvent(kReviveMessage, [this](const std::string& args) { ReviveSuccess(args); });
    log::info("注册" + word + "回调事件完成，共注册事件" + std::to_string(EventCount()) + "个.",
              "publisher");
}

void RewardMsgReceiver::onDestroyed() {
    RemoveEvent(kReviveMessage);
    log::info("注销" + std::string(logWord_) + "回调事件", "publisher");
}

void RewardMsgReceiver::ReviveSuccess(const std::string&) {
    // Ownership passes to Fire when there is a bus; otherwise the event returns to the pool and
    // nobody hears of the revival.
    std::unique_ptr<ReviveEvent> e = ReferencePool::Acquire<ReviveEvent>();
    if (EventComponent* bus = GameEntry::Event()) bus->Fire(this, std::move(e));
    else ReferencePool::Release(std::move(e));
}

}  // namespace ef::game
