#pragma once
// The framework's advert and page requests to the host, reached as
// GameEntry::Ad(). Results are true when the host took the call.
#include <memory>

#include "engine/core/component.h"
#include "game/publisher/native_ad_type.h"
#include "host/game_platform.h"

namespace ef::game {

class AdComponent : public Component {
public:
    static constexpr const char* kClassName = "AdComponent";
    // Native requests closer than this (real time) to the previous one are dropped.
    static constexpr float kNativeAdInterval = 0.2f;

    bool ShowRewardedVideoAd(const host::HostArgs& args);
    bool ShowNativeAd(NativeAdType kind, const host::HostArgs& args);
    bool MoreWonderful(const host::HostArgs& args);
    bool ContactCustomerService(const host::HostArgs& args);
    bool PrivacyPolicy(const host::HostArgs& args);
    // Ends the application, by itself or through the host.
    bool Quit();

    bool m_SimulatedRewards = false;
    // Real time of the native request before the latest one, and of the latest.
    // The start value lets a first request through at any time.
    float lastNativeAdTime = -kNativeAdInterval;
    float currentNativeAdTime = -kNativeAdInterval;
    std::shared_ptr<host::GamePlatform> m_CurrentGamePlatform;

private:
    bool callHost(std::string_view method, const host::HostArgs& args);
};

}  // namespace ef::game
