#pragma once
// Advert requests that do nothing while the framework's advert component is missing.
#include "game/publisher/native_ad_type.h"
#include "host/game_platform.h"

namespace ef::game {

struct GameUtility {
    static void ShowNativeAd(NativeAdType kind, const host::HostArgs& args);
    static void ShowRewardedVideoAd(const host::HostArgs& args);
};

}  // namespace ef::game
