/*
 * Sends a native advert request without arguments on enabling; AdComponent drops it when it
 * follows another too closely.
 */
#include "game/publisher/auto_native_ad_point.h"

#include "game/publisher/ad_component.h"
#include "game/publisher/game_entry.h"

namespace ef::game {

void AutoNativeAdPoint::onEnabled() {
    if (AdComponent* ad = GameEntry::Ad()) ad->ShowNativeAd(NativeAdType::AutoNative, {});
}

}  // namespace ef::game
