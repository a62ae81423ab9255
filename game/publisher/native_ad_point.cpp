/*
 * Requests a NativeAd advert, without arguments, whenever the object is enabled.
 */
#include "game/publisher/native_ad_point.h"

#include "game/publisher/game_utility.h"

namespace ef::game {

void NativeAdPoint::onEnabled() { GameUtility::ShowNativeAd(NativeAdType::NativeAd, {}); }

}  // namespace ef::game
