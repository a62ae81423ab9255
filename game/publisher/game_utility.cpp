/*
 * Passes advert requests to the framework's AdComponent, looked up anew for each call, and
 * silently drops them while there is none.
 */
#include "game/publisher/game_utility.h"

#include "game/publisher/ad_component.h"
#include "game/publisher/game_entry.h"

namespace ef::game {

void GameUtility::ShowNativeAd(NativeAdType kind, const host::HostArgs& args) {
    if (AdComponent* ad = GameEntry::Ad()) ad->ShowNativeAd(kind, args);
}

void GameUtility::ShowRewardedVideoAd(const host::HostArgs& args) {
    if (AdComponent* ad = GameEntry::Ad()) ad->ShowRewardedVideoAd(args);
}

}  // namespace ef::game
