/*
 * Enters the framework's component classes in the global ClassRegistry; a new component class
 * needs its own line here before scene files can name it.
 */
#include "game/publisher/register.h"

#include "engine/core/class_registry.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/antiaddiction_component.h"
#include "game/publisher/auto_native_ad_point.h"
#include "game/publisher/event_component.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/game_scene.h"
#include "game/publisher/native_ad_point.h"
#include "game/publisher/native_msg_receiver.h"
#include "game/publisher/pc_msg_receiver.h"
#include "game/publisher/web_msg_receiver.h"

namespace ef::game {

void registerPublisherComponents() {
    auto& registry = ClassRegistry::global();
    registry.ensure<GameEntry>();
    registry.ensure<EventComponent>();
    registry.ensure<AdComponent>();
    registry.ensure<AntiaddictionComponent>();
    // All three receivers are registered in every build, because the settings choose between them
    // at run time. Their base RewardMsgReceiver is not listed, as its constructor is protected.
    registry.ensure<NativeMsgReceiver>();
    registry.ensure<WebMsgReceiver>();
    registry.ensure<PCMsgReceiver>();
    registry.ensure<NativeAdPoint>();
    registry.ensure<AutoNativeAdPoint>();
    registry.ensure<GameScene>();
}

}  // namespace ef::game
