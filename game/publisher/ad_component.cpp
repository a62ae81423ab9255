/*
 * Passes requests to the host platform through callHost, which answers false when no platform is
 * set. With m_SimulatedRewards on, the two advert requests also report success to the MsgReceiver
 * themselves, with the first argument as text.
 */
#include "game/publisher/ad_component.h"

#include "engine/core/runtime.h"
#include "game/publisher/game_entry.h"
#include "game/publisher/msg_receiver.h"

namespace ef::game {
namespace {

std::string firstArgumentText(const host::HostArgs& args) {
    return args.empty() ? std::string() : host::argumentText(args.front());
}

}  // namespace

bool AdComponent::ShowRewardedVideoAd(const host::HostArgs& args) {
    const bool shown = callHost("ShowRewardedVideoAd", args);
    if (!m_SimulatedRewards) return shown;
    // The simulated reward is reported whatever the host answered, and the result is then false.
    if (MsgReceiver* receiver = GameEntry::Receiver()) receiver->OnRewardedVideoAdSuccess(firstArgumentText(args));
    return false;
}

bool AdComponent::ShowNativeAd(NativeAdType kind, const host::HostArgs& args) {
    // Both times move on even for a request that is then dropped, so the gap counts from the
    // latest request, not the latest shown advert: after one at 1.00 s, those at 1.15 and 1.30 are
    // both dropped.
    lastNativeAdTime = currentNativeAdTime;
    currentNativeAdTime = static_cast<float>(runtime().time().realtimeSinceStartup());
    if (currentNativeAdTime - lastNativeAdTime < kNativeAdInterval) return false;
    const char* method = nativeAdHostMethod(kind);
    const bool shown = method && callHost(method, args);
    if (m_SimulatedRewards)
        if (MsgReceiver* receiver = GameEntry::Receiver()) receiver->OnNativeAdSuccess(firstArgumentText(args));
    return shown;
}

bool AdComponent::MoreWonderful(const host::HostArgs& args) { return callHost("MoreWonderful", args); }

bool AdComponent::ContactCustomerService(const host::HostArgs& args) { return callHost("ShowContact", args); }

bool AdComponent::PrivacyPolicy(const host::HostArgs& args) { return callHost("PrivacyPolicy", args); }

bool AdComponent::Quit() {
    const auto language = static_cast<std::int32_t>(GameEntry::CurrentLanguage());
    // With a platform set, its refusal keeps the application running; without one the quit goes
    // straight to the runtime.
    if (m_CurrentGamePlatform && !m_CurrentGamePlatform->Quit(language)) return false;
    runtime().requestQuit();
    return true;
}

bool AdComponent::callHost(std::string_view method, const host::HostArgs& args) {
    return m_CurrentGamePlatform && m_CurrentGamePlatform->Call(method, args);
}

}  // namespace ef::game
